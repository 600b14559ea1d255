// A temporary host folder for one test, removed with everything in it at the end.
#pragma once
#include <string>

namespace testsupport {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }  // host path, no trailing "/"
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Host path of a file in the shared fixtures folder, or "" when it is absent.
std::string FixturePath(const std::string& relative);

// Whole-file helpers on host paths.
std::string ReadHostFile(const std::string& hostPath);
void WriteHostFile(const std::string& hostPath, const std::string& bytes);

}  // namespace testsupport
