#pragma once
// The error types of the core. Every message is the text a user sees in the error box.

#include <stdexcept>
#include <string>
#include <string_view>

namespace lodestar {

/// Base of every error the core raises; what() is the message for the error box.
class LodestarError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A text that is not a number where a number is needed.
class ConvertError : public LodestarError {
public:
    using LodestarError::LodestarError;
};

/// A file that cannot be opened or read.
class FileOpenError : public LodestarError {
public:
    FileOpenError(std::string path, std::string reason);
    const std::string& Path() const { return path_; }
    const std::string& Reason() const { return reason_; }

private:
    std::string path_;
    std::string reason_;
};

/// A settings write that did not reach the disk: "Unable to write to %s", then the system's
/// reason when there is one ("Unable to write to /x/y.ini: No space left on device").
class WriteError : public LodestarError {
public:
    explicit WriteError(const std::string& path, const std::string& reason = {});
    const std::string& Reason() const { return reason_; }

private:
    std::string reason_;
};

/// Replaces the first "%s" of a message pattern.
std::string FormatMessage(std::string_view pattern, std::string_view arg);

}  // namespace lodestar
