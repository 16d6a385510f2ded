// A fresh folder under the system's temporary folder for one test, removed with everything in
// it afterwards, and small helpers to put bytes into files and take them out again.
#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace vornlet {

// Makes a directory of its own with mkdtemp when constructed and deletes the whole tree when
// destroyed, so a path handed out is good only while the object lives. The slash operator builds
// names inside the directory, which the free functions below take to move whole files as strings
// in binary mode. Entries lists the names so that a test can compare the folder before and after a
// run.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vornlet-test-XXXXXX");
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and path_
        // can be set only afterwards.
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() {
        // The error_code overload reports a failed removal without throwing, since an exception
        // leaving a destructor would end the test program.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            names.push_back(entry.path().filename().string());
        }
        // directory_iterator gives no fixed order, so two listings could not be compared without
        // sorting.
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path path_;
};

inline void WriteBytes(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + name);
}

inline std::string ReadBytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + name);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline unsigned PermissionsOf(const std::string& name) {
    struct stat info {};
    // The value for a failed stat has bits above 07777 set, so it cannot equal real permissions.
    if (::stat(name.c_str(), &info) != 0)
        return ~0u;
    return info.st_mode & 07777;
}

}  // namespace vornlet
