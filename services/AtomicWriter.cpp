#include "services/AtomicWriter.h"

#include <QIODevice>
#include <QSaveFile>
#include <optional>

namespace AtomicWriter {
namespace {
qint64 failAfterBytes = -1; // -1: no simulated failure

// Passes writes on to the save file until `limit` bytes have gone through,
// then fails like a device that has run out of space.
class LimitedDevice : public QIODevice {
public:
    LimitedDevice(QIODevice &target, qint64 limit) : m_target(target), m_left(limit)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        if (m_left <= 0) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        const qint64 written = m_target.write(data, qMin(size, m_left));
        if (written > 0)
            m_left -= written;
        return written;
    }

private:
    QIODevice &m_target;
    qint64 m_left;
};

bool fail(QString *error, const QString &path, const QString &reason)
{
    if (error)
        *error = QStringLiteral("Cannot save %1: %2").arg(path, reason);
    return false;
}
} // namespace

bool saveToFile(const QString &path, const QByteArray &data, QString *error)
{
    // Never fall back to writing the stored file in place: that is what
    // would leave it half written.
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return fail(error, path, file.errorString());

    std::optional<LimitedDevice> limited;
    QIODevice *device = &file;
    if (failAfterBytes >= 0)
        device = &limited.emplace(file, failAfterBytes);

    qint64 total = 0;
    while (total < data.size()) {
        const qint64 written = device->write(data.constData() + total, data.size() - total);
        if (written <= 0) {
            const QString reason = device->errorString();
            file.cancelWriting(); // the destructor then removes the temporary file
            return fail(error, path, reason);
        }
        total += written;
    }
    if (!file.commit())
        return fail(error, path, file.errorString());
    return true;
}

FailAfterBytes::FailAfterBytes(qint64 bytes) : m_previous(failAfterBytes)
{
    failAfterBytes = bytes;
}

FailAfterBytes::~FailAfterBytes()
{
    failAfterBytes = m_previous;
}

} // namespace AtomicWriter
