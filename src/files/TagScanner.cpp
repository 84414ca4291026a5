/*
 * Walks a folder tree on the calling thread, reads the tag attribute of each visible file and
 * folder, and collects tag names and the paths that carry wanted tags. `scan` records the start
 * times and the root's device, then `Walk::run` takes folders from a stack and passes their
 * children to `look`. Every 1024 items `pace` sleeps off excess processor time and `stopped`
 * checks for cancelling and limits. All of them write into the one `Result` that `scan` owns, so a
 * pass that ends early still returns what it found.
 */
#include "TagScanner.h"

#include "FileTags.h"

#include <QFile>

#include <chrono>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace TagScanner {
namespace {

// Counts the calling thread alone, so the start and end readings must come from the same thread.
double threadCpuSeconds()
{
    timespec ts{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

double wallSeconds()
{
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

struct Walk {
    const Options& options;
    Result& result;
    dev_t device = 0;
    double cpuStart = 0;
    double wallStart = 0;
    // Wanted tags whose list has reached the cap. A full list takes no more paths, so a tag is
    // counted once.
    int tagsFull = 0;
    // Reused for each item. A longer value makes `lgetxattr` fail, and the item then counts as
    // untagged.
    char value[4096] = {};

    bool stopped()
    {
        if (options.cancel && options.cancel->load()) {
            result.cancelled = true;
            return true;
        }
        // With no wanted tags the second test is off, so a pass that gathers names alone is not
        // ended before it starts.
        return result.items >= options.maxItems ||
               (!options.tags.isEmpty() && tagsFull == options.tags.size());
    }

    // Pauses so that processor time stays within the duty cycle of the time elapsed.
    void pace()
    {
        if (options.dutyCycle >= 1.0 || options.dutyCycle <= 0.0)
            return;
        const double cpu = threadCpuSeconds() - cpuStart;
        const double wall = wallSeconds() - wallStart;
        // Processor time of 0.5 s at a duty cycle of 0.25 should span 2 s; if 1.2 s have gone by,
        // 0.8 s are slept.
        const double owed = cpu / options.dutyCycle - wall;
        if (owed > 0.001)
            std::this_thread::sleep_for(std::chrono::duration<double>(owed));
    }

    void look(const std::string& path)
    {
        const ssize_t n = ::lgetxattr(path.c_str(), FileTags::attributeName, value, sizeof value);
        if (n <= 0)
            return;
        const QStringList tags = FileTags::parse(QByteArray(value, int(n)));
        for (const QString& tag : tags) {
            result.tagsInUse.insert(tag);
            if (!options.tags.contains(tag))
                continue;
            QStringList& paths = result.pathsByTag[tag];
            const QString p = QFile::decodeName(QByteArray::fromStdString(path));
            // The `contains` test lists a path once even when the parsed value repeats a tag.
            if (paths.size() < options.cap && !paths.contains(p)) {
                paths << p;
                if (paths.size() == options.cap)
                    ++tagsFull;
            }
        }
    }

    void run(const std::string& root)
    {
        std::vector<std::string> pending{root};
        while (!pending.empty()) {
            if (stopped())
                return;
            const std::string dirPath = std::move(pending.back());
            pending.pop_back();
            // The root may itself be a link (a home folder elsewhere); nothing below it is.
            const int flags =
                O_RDONLY | O_DIRECTORY | O_CLOEXEC | (dirPath == root ? 0 : O_NOFOLLOW);
            const int fd = ::open(dirPath.c_str(), flags);
            if (fd < 0)
                continue;
            struct stat st;
            // A different device means a mounted file system. The folder's own tags were already
            // read by `look` while its parent was listed.
            if (::fstat(fd, &st) != 0 || st.st_dev != device) {
                ::close(fd);
                continue;
            }
            // From here `dir` owns `fd` and `closedir` closes it, so `fd` is closed by hand on the
            // failure paths alone.
            DIR* dir = ::fdopendir(fd);
            if (!dir) {
                ::close(fd);
                continue;
            }
            std::vector<std::string> subfolders;
            while (dirent* d = ::readdir(dir)) {
                if (d->d_name[0] == '.')
                    continue; // hidden items, "." and ".."
                unsigned char type = d->d_type;
                // Some file systems do not report a type, so it is looked up. `DT_LNK` stands here
                // for anything that is to be skipped.
                if (type == DT_UNKNOWN) {
                    struct stat child;
                    if (::fstatat(fd, d->d_name, &child, AT_SYMLINK_NOFOLLOW) != 0)
                        continue;
                    type = S_ISDIR(child.st_mode)   ? DT_DIR
                           : S_ISREG(child.st_mode) ? DT_REG
                                                    : DT_LNK;
                }
                if (type != DT_DIR && type != DT_REG)
                    continue;
                std::string child = dirPath;
                if (child.back() != '/')
                    child += '/';
                child += d->d_name;
                // Must come before the path is moved into `subfolders`.
                look(child);
                if (type == DT_DIR)
                    subfolders.push_back(std::move(child));
                if ((++result.items & 1023) == 0) {
                    pace();
                    // Leaves the loop instead of returning, so the folder is still closed; the
                    // outer loop then sees the same stop.
                    if (stopped())
                        break;
                }
            }
            ::closedir(dir);
            // Reversed so the walk visits folders in the order they were read.
            for (auto it = subfolders.rbegin(); it != subfolders.rend(); ++it)
                pending.push_back(std::move(*it));
        }
    }
};

} // namespace

Result scan(const QString& root, const Options& options)
{
    Result result;
    Walk walk{options, result};
    walk.cpuStart = threadCpuSeconds();
    walk.wallStart = wallSeconds();
    const QByteArray encoded = QFile::encodeName(root);
    struct stat st;
    // Follows a link, so `device` is that of the folder the root leads to. A missing root gives an
    // empty result.
    if (::stat(encoded.constData(), &st) == 0 && S_ISDIR(st.st_mode)) {
        walk.device = st.st_dev;
        walk.run(encoded.toStdString());
    }
    result.cpuSeconds = threadCpuSeconds() - walk.cpuStart;
    result.wallSeconds = wallSeconds() - walk.wallStart;
    return result;
}

} // namespace TagScanner
