// Start-up of the program to its shown main window beside a bare Qt main
// window of the same size started the same way: each start is a process of
// its own on the offscreen platform, timed from main() to the window's first
// paint, with its peak memory (max RSS). The program starts twice over: on
// the packaged catalogue's largest zone, and on a generated catalogue with a
// zone of 11,000 species.
// Targets: to the shown window within 3x the bare window's time with the
// packaged catalogue and within 5x with the 11,000 species; peak memory
// within 1.5x the bare window's.
// Beside them, for scale, the bare window with the program's menu bar and one
// label: what any window with text and that menu bar costs before the
// program's own work (the desktop's font configuration, the menu bar), once
// as it starts by itself and once with the toolkit read ahead on threads as
// the program's start does.
//
//   bench_startup [rounds] [--keep]
//                                 runs the comparison (default 9 rounds);
//                                 --keep leaves the prepared catalogues and
//                                 homes in place, for profiling a start by hand
//   bench_startup --child MODE    one start (MODE "bare", "text", "text-warmed",
//                                 "program" or "steps");
//                                 internal. "steps" goes through the start-up's
//                                 steps one by one and prints what each costs.

#include "bench/GeneratedCatalogue.h"
#include "widgets/Menu.h"
#include "widgets/ToolkitWarmUp.h"
#include "widgets/WindowMenuBar.h"
#include "app/QtUiServices.h"
#include "app/app.h"
#include "data/CustomDatabase.h"
#include "data/SpeciesDatabase.h"
#include "data/ZoneListings.h"
#include "data/ZoneTables.h"
#include "data/modAppSpecific.h"
#include "mainwindow/winMainEntry.h"
#include "services/AppInfo.h"
#include "services/modGeneral.h"
#include "services/SqlDatabase.h"
#include "services/modNVPrefs.h"
#include "tools/catalogue/CatalogueWriter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int SpeciesCount = 11000;
const auto processStart = std::chrono::steady_clock::now();

// ---- one start, in a child process ----------------------------------------

// Ends the event loop at the first paint of any widget of a window that is
// not a tool window; that is when the window shows on the screen.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            auto *widget = qobject_cast<QWidget *>(watched);
            if (widget && qobject_cast<QMainWindow *>(widget->window())) {
                m_seen = true;
                m_elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - processStart)
                                .count();
                QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
            }
        }
        return false;
    }
    double elapsed() const { return m_elapsed; }

private:
    bool m_seen = false;
    double m_elapsed = 0;
};

// The start-up's costly steps one at a time: milliseconds and the growth of
// the resident set (KB) of each, printed as "name ms kb" lines.
long residentKb()
{
    long pages = 0, resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

int steps(int argc, char **argv)
{
    ToolkitWarmUp::beforeApplication();
    QApplication application(argc, argv);
    QtUiServices services;
    installUiServices(&services);
    AppInfo::setContentsFolder(qEnvironmentVariable("BENCH_PACKAGE"));
    Menu::Menu();
    modGeneral::funCheckForMutex();
    // As the start-up does: what the window's text and pictures need is
    // read beside the catalogue.
    const ToolkitWarmUp toolkit;
    using namespace modAppSpecific;
    auto step = [](const char *name, const std::function<bool()> &work) {
        const long before = residentKb();
        const auto start = std::chrono::steady_clock::now();
        const bool ok = work();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::printf("%s %.3f %ld %d\n", name, ms, residentKb() - before, ok ? 1 : 0);
    };
    step("species-database", [] { return funConnectToMainDB() == 0 && !(strDBEdition = funGetDBEdition()).isEmpty(); });
    step("zones", [] { return funLoadMainZones() && funConnectToCustomDB() && funLoadCustomZones(); });
    step("preferences", [] { return modNVPrefs::modNVPrefsEngine::funPrefsConstructor(); });
    step("species-tables", [] { return funLoadSpeciesTables(); });
    step("listing", [] {
        strCurrentZone = qEnvironmentVariable("BENCH_ZONE");
        arryMasterListing = funGetListingForZone(strCurrentZone);
        return !arryMasterListing.empty();
    });
    step("sort", [] { return funSortMainArray(colSortId); });
    step("window-built", [] { return &winMainEntry::instance() != nullptr; });
    step("grid-posted", [] { return winMainEntry::instance().funPostArrayToGrid(0); });
    std::fflush(stdout);
    std::_Exit(0);
}

int child(int argc, char **argv, const char *mode)
{
    if (std::strcmp(mode, "steps") == 0)
        return steps(argc, argv);

    // As the program's own start does.
    const bool warmed = std::strcmp(mode, "program") == 0 || std::strcmp(mode, "text-warmed") == 0;
    if (warmed)
        ToolkitWarmUp::beforeApplication();
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    FirstPaint firstPaint;
    application.installEventFilter(&firstPaint);

    QtUiServices services;
    std::unique_ptr<app> program;
    std::unique_ptr<QMainWindow> bare;
    std::optional<ToolkitWarmUp> toolkit;
    if (std::strcmp(mode, "program") == 0) {
        AppInfo::setContentsFolder(qEnvironmentVariable("BENCH_PACKAGE"));
        installUiServices(&services);
        Menu::Menu();
        program = std::make_unique<app>();
        QTimer::singleShot(0, program.get(), [&program] { program->Event_Open(); });
    } else if (std::strcmp(mode, "text") == 0 || std::strcmp(mode, "text-warmed") == 0) {
        if (warmed)
            toolkit.emplace();
        bare = std::make_unique<QMainWindow>();
        new WindowMenuBar(bare.get());
        bare->setCentralWidget(new QLabel(QStringLiteral("Select species and enter comments into the third column.")));
        bare->resize(575, 460);
        QTimer::singleShot(0, bare.get(), [&bare] { bare->show(); });
    } else {
        bare = std::make_unique<QMainWindow>();
        bare->setCentralWidget(new QWidget);
        bare->resize(575, 460);
        QTimer::singleShot(0, bare.get(), [&bare] { bare->show(); });
    }
    const int status = QApplication::exec();
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("%.3f %ld %d\n", firstPaint.elapsed(), usage.ru_maxrss, program ? program->startedUp() : 1);
    std::fflush(stdout);
    // Leave without tearing down: the end of the program is not measured.
    std::_Exit(status);
}

// ---- the comparison ---------------------------------------------------------

struct Start {
    double toShownMs = 0; // main() to the first paint
    double processMs = 0; // spawn to exit, as the parent sees it
    long maxRssKb = 0;
    bool ok = false;
};

Start runChild(const QString &mode, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), mode});
    Start start;
    if (!process.waitForFinished(120000))
        return start;
    start.processMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    const QList<QByteArray> words = process.readAllStandardOutput().trimmed().split(' ');
    if (words.size() != 3 || process.exitCode() != 0)
        return start;
    start.toShownMs = words.at(0).toDouble();
    start.maxRssKb = words.at(1).toLong();
    start.ok = words.at(2) == "1";
    return start;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// One catalogue the program starts on: a package of its own, a home of its
// own, and the zone shown first.
// The measurements of one kind of start, one per round.
struct Samples {
    std::vector<double> ms, process, rss;
    void add(const Start &start)
    {
        ms.push_back(start.toShownMs);
        process.push_back(start.processMs);
        rss.push_back(static_cast<double>(start.maxRssKb));
    }
};

struct Setup {
    QString name;
    QString zone;
    int species = 0;
    QProcessEnvironment environment;
    Samples samples;
    Start first;
};

// The zone with the most species of a species database, and their number.
bool largestZone(const QString &path, QString *zone, int *species)
{
    SqlDatabase db;
    if (!db.open(path, SqlDatabase::OpenMode::ReadOnly))
        return false;
    const SqlResult result = db.select(QStringLiteral(
        "select zone_code, count(*) from zone_data group by zone_code order by count(*) desc, zone_code limit 1"));
    *zone = result.field(0, 0);
    *species = result.field(0, 1).toInt();
    return !zone->isEmpty();
}

bool prepare(Setup &setup, const QDir &root, const QString &folder, const std::function<bool(const QString &)> &write)
{
    const QDir base(root.filePath(folder));
    base.mkpath(QStringLiteral("package/Support"));
    base.mkpath(QStringLiteral("package/Resources"));
    base.mkpath(QStringLiteral("home/share"));
    base.mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(base.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString database = base.filePath(QStringLiteral("package/Support/kvdDataFile.vdb"));
    if (!write(database) || !largestZone(database, &setup.zone, &setup.species))
        return false;
    for (const QString &name : QDir(QStringLiteral(RERODODOD_RESOURCES_DIR)).entryList({QStringLiteral("*.png")}))
        QFile::copy(QStringLiteral(RERODODOD_RESOURCES_DIR "/") + name,
                    base.filePath(QStringLiteral("package/Resources/") + name));
    // The program shows the zone stored in its preferences file: one line,
    // the Base64 of "key:value".
    QFile preferences(base.filePath(QStringLiteral("home/share/nvqprfsx.prf")));
    if (!preferences.open(QIODevice::WriteOnly)
        || preferences.write(QByteArray("SelectedZone:" + setup.zone.toLatin1()).toBase64() + '\n') < 0)
        return false;
    preferences.close();

    setup.environment = QProcessEnvironment::systemEnvironment();
    setup.environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    setup.environment.insert(QStringLiteral("XDG_DATA_HOME"), base.filePath(QStringLiteral("home/share")));
    setup.environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), base.filePath(QStringLiteral("runtime")));
    setup.environment.insert(QStringLiteral("BENCH_PACKAGE"), base.filePath(QStringLiteral("package")));
    setup.environment.insert(QStringLiteral("BENCH_ZONE"), setup.zone);
    // The first start makes the working copy and the custom database.
    setup.first = runChild(QStringLiteral("program"), setup.environment);
    if (!setup.first.ok)
        std::fprintf(stderr, "error: the program did not start on the %s\n", qPrintable(setup.name));
    return setup.first.ok;
}

// Where the program's start-up goes, step by step (medians).
bool printSteps(const Setup &setup, int rounds)
{
    QMap<QString, std::vector<double>> stepMs, stepKb;
    QStringList order;
    for (int round = 0; round < rounds; ++round) {
        QProcess process;
        process.setProcessEnvironment(setup.environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), QStringLiteral("steps")});
        if (!process.waitForFinished(120000))
            return false;
        for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> words = line.split(' ');
            if (words.size() != 4)
                continue;
            const QString name = QString::fromLatin1(words.at(0));
            if (!order.contains(name))
                order << name;
            stepMs[name].push_back(words.at(1).toDouble());
            stepKb[name].push_back(words.at(2).toDouble());
            if (words.at(3) != "1")
                std::fprintf(stderr, "warning: step %s failed\n", words.at(0).constData());
        }
    }
    std::printf("Program start-up by step, %s, zone %s of %d species (medians; each step alone, where the\n"
                "program reads the species tables, the listing and its sort beside the window's building)\n",
                qPrintable(setup.name), qPrintable(setup.zone), setup.species);
    for (const QString &name : std::as_const(order))
        std::printf("  %-20s %7.1f ms %+9.1f MB\n", qPrintable(name), median(stepMs.value(name)),
                    median(stepKb.value(name)) / 1024);
    return true;
}

int compare(int rounds, bool keep)
{
    QTemporaryDir work;
    work.setAutoRemove(!keep);
    if (keep)
        std::printf("Prepared starts kept in %s\n", qPrintable(work.path()));
    const QDir root(work.path());
    Setup packaged{QStringLiteral("packaged catalogue"), {}, 0, {}, {}, {}};
    Setup generated{QStringLiteral("generated catalogue"), {}, 0, {}, {}, {}};
    const QString packagedDatabase = QStringLiteral(RERODODOD_SUPPORT_DIR "/kvdDataFile.vdb");
    if (!prepare(packaged, root, QStringLiteral("packaged"),
                 [&](const QString &path) { return QFile::copy(packagedDatabase, path); })
        || !prepare(generated, root, QStringLiteral("generated"),
                    [](const QString &path) { return writeGeneratedCatalogue(path, SpeciesCount); }))
        return 1;

    Samples bare, text, textWarmed;
    // One start of `mode` into `samples`; false when it failed.
    auto measure = [](const QString &mode, const QProcessEnvironment &environment, Samples &samples) {
        const Start start = runChild(mode, environment);
        if (!start.ok) {
            std::fprintf(stderr, "error: a start failed\n");
            return false;
        }
        samples.add(start);
        return true;
    };
    for (int round = 0; round < rounds; ++round) {
        if (!measure(QStringLiteral("text"), packaged.environment, text)
            || !measure(QStringLiteral("text-warmed"), packaged.environment, textWarmed)
            || !measure(QStringLiteral("bare"), packaged.environment, bare))
            return 1;
        for (Setup *setup : {&packaged, &generated})
            if (!measure(QStringLiteral("program"), setup->environment, setup->samples))
                return 1;
    }

    std::printf("Start-up to the shown main window, offscreen, median of %d rounds\n", rounds);
    std::printf("  %-44s %9s %12s %12s\n", "", "to shown", "whole run", "max RSS");
    std::printf("  %-44s %6.1f ms %9.1f ms %9.1f MB\n", "bare main window 575x460", median(bare.ms),
                median(bare.process), median(bare.rss) / 1024);
    const auto reference = [&bare](const char *label, const Samples &samples) {
        std::printf("  %-44s %6.1f ms %9.1f ms %9.1f MB  (%.2fx, %.2fx)\n", label, median(samples.ms),
                    median(samples.process), median(samples.rss) / 1024, median(samples.ms) / median(bare.ms),
                    median(samples.rss) / median(bare.rss));
    };
    reference("bare window, menu bar and a label", text);
    reference("the same, toolkit read ahead as the program", textWarmed);
    for (const Setup *setup : {&packaged, &generated}) {
        const QString label = QStringLiteral("program, %1 species").arg(setup->species);
        std::printf("  %-44s %6.1f ms %9.1f ms %9.1f MB\n", qPrintable(label), median(setup->samples.ms),
                    median(setup->samples.process), median(setup->samples.rss) / 1024);
        std::printf("  %-44s %6.1f ms %9.1f ms %9.1f MB\n", qPrintable(label + QStringLiteral(", first start")),
                    setup->first.toShownMs, setup->first.processMs, static_cast<double>(setup->first.maxRssKb) / 1024);
    }
    struct Target {
        const Setup *setup;
        double time;
    };
    for (const Target &target : {Target{&packaged, 3.0}, Target{&generated, 5.0}}) {
        const double timeRatio = median(target.setup->samples.ms) / median(bare.ms);
        const double memoryRatio = median(target.setup->samples.rss) / median(bare.rss);
        std::printf("  %s, zone %s of %d species:\n", qPrintable(target.setup->name), qPrintable(target.setup->zone),
                    target.setup->species);
        std::printf("    time ratio   %5.2f (target <= %.2f) %s\n", timeRatio, target.time,
                    timeRatio <= target.time ? "met" : "MISSED");
        std::printf("    memory ratio %5.2f (target <= 1.50) %s\n", memoryRatio,
                    memoryRatio <= 1.5 ? "met" : "MISSED");
    }

    for (const Setup *setup : {&packaged, &generated})
        if (!printSteps(*setup, rounds))
            return 1;
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0)
        return child(argc, argv, argv[2]);
    QCoreApplication application(argc, argv);
    int rounds = 9;
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--keep") == 0)
            keep = true;
        else
            rounds = std::max(1, std::atoi(argv[i]));
    }
    return compare(rounds, keep);
}
