#include "widgets/ToolkitWarmUp.h"

#include "widgets/DefaultFont.h"

#include <QFontDatabase>
#include <QImageReader>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <mutex>

namespace {

// The thread reading the font configuration; joined by the first one who
// needs the configuration read.
struct FontConfiguration {
    std::mutex lock;
    std::thread reading;

    ~FontConfiguration() { waitForIt(); }

    void waitForIt()
    {
        const std::lock_guard<std::mutex> guard(lock);
        if (reading.joinable())
            reading.join();
    }
};

FontConfiguration &fontConfiguration()
{
    static FontConfiguration configuration;
    return configuration;
}

} // namespace

void ToolkitWarmUp::beforeApplication()
{
    FontConfiguration &configuration = fontConfiguration();
    const std::lock_guard<std::mutex> guard(configuration.lock);
    if (configuration.reading.joinable())
        return;
    try {
        // The toolkit's font database starts from the same configuration; read
        // twice at once it would only be read twice.
        configuration.reading = std::thread([] { FcInit(); });
    } catch (...) {
        // No thread: the font database reads it itself.
    }
}

ToolkitWarmUp::ToolkitWarmUp()
{
    DefaultFont::registerSubstitutes();
    try {
        m_thread = std::thread([] {
            try {
                // In the order the window comes to them: its menu bar loads
                // the image plugins, then measures its first text.
                QImageReader::supportedImageFormats();
                fontConfiguration().waitForIt();
                QFontDatabase::families();
            } catch (...) {
                // Left to the window, which meets the failure itself.
            }
        });
    } catch (...) {
        // No thread: the window reads all of it itself.
        fontConfiguration().waitForIt();
    }
}

ToolkitWarmUp::~ToolkitWarmUp()
{
    if (m_thread.joinable())
        m_thread.join();
    fontConfiguration().waitForIt();
}
