#pragma once
// The one place where record bytes (the handheld's code page) become Qt text and back.

#include <QString>
#include <string>
#include <string_view>

#include "common/CodePage.h"

namespace lodestar {

inline QString RecordText(std::string_view bytes) {
    return QString::fromStdString(Cp1252ToUtf8(bytes));
}
inline std::string RecordBytes(const QString& text) {
    return Utf8ToCp1252(text.toStdString());
}

/// Record text for a text box: its line breaks (CR LF, or a CR alone) become the box's.
inline QString BoxText(std::string_view bytes) {
    QString text = RecordText(bytes);
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    return text;
}

/// Record text for a caption of one line: each line break (CR LF, or a CR or LF alone) becomes
/// one blank.
inline QString OneLineText(std::string_view bytes) {
    QString text = RecordText(bytes);
    text.replace("\r\n", " ");
    text.replace('\r', ' ');
    text.replace('\n', ' ');
    return text;
}

/// Settings values and paths are kept as UTF-8.
inline QString Utf8Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace lodestar
