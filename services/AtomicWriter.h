#pragma once
// The one way a file the program rewrites is saved: the bytes go to a new
// file in the same folder, which replaces the stored one only once it is
// complete. A failed save leaves the stored file as it was and no temporary
// file behind.

#include <QByteArray>
#include <QString>

namespace AtomicWriter {

// True when `data` was written in full and has replaced the file at `path`.
// On false, `error` (when given) says why.
[[nodiscard]] bool saveToFile(const QString &path, const QByteArray &data, QString *error = nullptr);

// While one exists, the device behind every save fails once `bytes` bytes
// have been written to it, as a full disk would (tests).
class FailAfterBytes {
public:
    explicit FailAfterBytes(qint64 bytes);
    ~FailAfterBytes();
    FailAfterBytes(const FailAfterBytes &) = delete;
    FailAfterBytes &operator=(const FailAfterBytes &) = delete;

private:
    qint64 m_previous;
};

} // namespace AtomicWriter
