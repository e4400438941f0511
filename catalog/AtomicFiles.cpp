/*
 * Saves a group of files in steps that run over the same list: write new contents to ".new" files,
 * copy existing targets to ".old", then rename the ".new" files over the targets. The first error
 * stops the current step and skips later replacements. The count of finished renames then tells
 * which targets must be undone, and the side files are removed before the error is thrown.
 */
#include "catalog/AtomicFiles.h"

#include <fstream>
#include <system_error>

#include "catalog/GlimraLib.h"

namespace glimra::catalog {

namespace {

namespace fs = std::filesystem;

fs::path Temporary(const PendingFile& f) { return fs::path(f.Target).concat(".new"); }
fs::path Backup(const PendingFile& f) { return fs::path(f.Target).concat(".old"); }

void WriteWholeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes, const fs::path& shownAs) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // Each step runs only while the stream is good. Closing flushes buffered bytes, so a disk that
    // fills up late is still noticed by the check that follows.
    if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (out) out.close();
    if (!out) throw CatalogFileError("Cannot write \"" + shownAs.filename().string() + "\".");
}

void RemoveQuietly(const fs::path& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

}  // namespace

void ReplaceFilesTogether(const std::vector<PendingFile>& files) {
    try {
        for (const PendingFile& f : files) WriteWholeFile(Temporary(f), f.Bytes, f.Target);
    } catch (...) {
        for (const PendingFile& f : files) RemoveQuietly(Temporary(f));
        throw;
    }

    std::vector<bool> hadOld(files.size(), false);
    std::size_t replaced = 0;
    std::error_code error;
    fs::path failed;
    for (std::size_t i = 0; i < files.size() && !error; ++i) {
        const PendingFile& f = files[i];
        std::error_code missing;  // a target that does not exist yet is no error
        // The query has its own error code because a code set in the shared one would end the loop
        // and count as a failed save.
        hadOld[i] = fs::is_regular_file(fs::status(f.Target, missing));
        if (hadOld[i]) fs::copy_file(f.Target, Backup(f), fs::copy_options::overwrite_existing, error);
        if (error) failed = f.Target;
    }
    // Counts only finished renames: if the third of four fails, it stays 2 and the undo loop
    // handles positions 0 and 1.
    while (replaced < files.size() && !error) {
        fs::rename(Temporary(files[replaced]), files[replaced].Target, error);
        if (error) failed = files[replaced].Target;
        else ++replaced;
    }

    if (error) {
        for (std::size_t i = 0; i < replaced; ++i) {
            std::error_code ignored;
            // A target that existed gets its backup back; one created by this call is deleted.
            if (hadOld[i]) fs::rename(Backup(files[i]), files[i].Target, ignored);
            else RemoveQuietly(files[i].Target);
        }
    }
    for (const PendingFile& f : files) {
        RemoveQuietly(Temporary(f));
        RemoveQuietly(Backup(f));
    }
    if (error)
        throw CatalogFileError("Cannot save \"" + failed.filename().string() + "\": " + error.message() + ".");
}

void ReplaceFile(const std::filesystem::path& target, std::vector<std::uint8_t> bytes) {
    ReplaceFilesTogether({PendingFile{target, std::move(bytes)}});
}

}  // namespace glimra::catalog
