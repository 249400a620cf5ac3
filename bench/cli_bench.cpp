// mobrex-map check over a folder tree of race maps, against the floor of
// merely reading the same files.

#include "console.h"
#include "mapfile.h"
#include "mobrexmap.h"
#include "samplemap.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace mobrex {
namespace {

// 10,000 maps of 2 to 64 flags, 100 to a folder, two levels deep, as a
// level pack under version control might hold them. The smoke run of
// bench/run.sh makes a few hundred, so that it stays quick.
class MapTree
{
public:
    explicit MapTree(int files)
        : m_files(files)
    {
        for (int i = 0; i < files; ++i) {
            const QString folder = m_dir.filePath(QStringLiteral("pack/%1/%2").arg(i / 1000).arg(i / 100 % 10));
            if (i % 100 == 0)
                QDir().mkpath(folder);
            QFile file(folder + QStringLiteral("/Race%1.Map").arg(i));
            if (!file.open(QIODevice::WriteOnly) || file.write(EncodeMapFile(SampleMap(2 + i % 63))) < 0)
                m_valid = false;
        }
    }

    bool isValid() const { return m_valid && m_dir.isValid(); }
    int files() const { return m_files; }
    QString root() const { return m_dir.filePath(QStringLiteral("pack")); }

private:
    QTemporaryDir m_dir;
    int m_files;
    bool m_valid = true;
};

const MapTree &tree()
{
    static const MapTree t(qEnvironmentVariableIsSet("MOBREX_BENCH_SMOKE") ? 300 : 10000);
    return t;
}

// The floor: a plain walk of the tree with readdir, and open, read to the
// end and close for every file, with nothing done with the bytes.
qint64 readTree(const std::string &folder, char *buffer, size_t size, int &files)
{
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return -1;
    qint64 total = 0;
    while (const dirent *entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        const std::string path = folder + '/' + entry->d_name;
        if (entry->d_type == DT_DIR) {
            total += readTree(path, buffer, size, files);
            continue;
        }
        const int fd = ::open(path.c_str(), O_RDONLY);
        if (fd < 0)
            continue;
        ssize_t n;
        while ((n = ::read(fd, buffer, size)) > 0)
            total += n;
        ::close(fd);
        ++files;
    }
    ::closedir(dir);
    return total;
}

// Goal: check takes at most twice the time of the floor (time_ratio <= 2).
// Each round times the floor and then check over the same tree, so both
// see the same cache; the figure given as the time is check's.
void BM_CheckFolderTree(benchmark::State &state)
{
    const MapTree &maps = tree();
    if (!maps.isValid()) {
        state.SkipWithError("cannot write the maps to check");
        return;
    }
    QFile devNull(QStringLiteral("/dev/null"));
    devNull.open(QIODevice::WriteOnly);
    QTextStream out(&devNull);
    QString messages;
    QTextStream err(&messages);
    Console console{out, err};
    const QList<QByteArray> arguments{"check", QFile::encodeName(maps.root())};
    const std::string root = QFile::encodeName(maps.root()).toStdString();
    char buffer[4096];

    using Clock = std::chrono::steady_clock;
    std::chrono::duration<double> floorTime{0}, checkTime{0};
    for (auto _ : state) {
        const auto start = Clock::now();
        int read = 0;
        benchmark::DoNotOptimize(readTree(root, buffer, sizeof buffer, read));
        const auto floorEnd = Clock::now();
        const int status = RunMobrexMap(arguments, console);
        const auto checkEnd = Clock::now();
        if (status != 0 || read != maps.files()) {
            state.SkipWithError("check found a fault, or the floor missed files");
            break;
        }
        floorTime += floorEnd - start;
        checkTime += checkEnd - floorEnd;
        state.SetIterationTime(std::chrono::duration<double>(checkEnd - floorEnd).count());
    }
    if (state.iterations() == 0)
        return;
    const double perFile = 1e6 / double(state.iterations()) / maps.files();
    state.counters["files"] = maps.files();
    state.counters["check_us_per_file"] = checkTime.count() * perFile;
    state.counters["floor_us_per_file"] = floorTime.count() * perFile;
    state.counters["time_ratio"] = checkTime.count() / floorTime.count();
}
BENCHMARK(BM_CheckFolderTree)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace mobrex
