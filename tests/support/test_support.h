#pragma once
// Helpers shared by the tests: paths of the source and build trees and scratch folders.
#include <string>

namespace testsupport {

// Absolute path of a file in the source tree (relative to the project root).
std::string SourcePath(const std::string& relative);
// Absolute path of a file in the build tree.
std::string BuildPath(const std::string& relative);
// A fresh empty folder under the system temp folder, removed by the caller or left for inspection.
std::string MakeTempDir(const std::string& tag);
// Removes a folder tree; ignores errors.
void RemoveTree(const std::string& path);
// Writes bytes to a file, creating parent folders.
bool WriteFile(const std::string& path, const std::string& bytes);
// Reads a whole file; empty when it cannot be read.
std::string ReadFile(const std::string& path);
// Makes this process obey file modes (root ignores them): drops the
// capabilities that override them. Meant for a child process, such as a
// death test's; true when path, a file without write bits, is now refused.
bool ObeyFileModes(const std::string& readOnlyFile);

}  // namespace testsupport
