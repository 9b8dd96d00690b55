/*
 * Shows file and folder dialogs from plain requests and turns bar-separated filters into Qt's
 * form. One replaceable function, held inside CurrentDialog, decides the route: RunFileOpenDialog
 * calls it when it is set and otherwise builds a real QFileDialog from the request. Either way the
 * result is one path, or an empty text for no choice. QtFileFilter stands apart from that route; a
 * caller uses it beforehand to fill the request's filter.
 */
#include "settings/ui/FileDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace lodestar {

namespace {

// The function-local static is built on first use, and the returned reference lets
// SetFileOpenDialog replace it in place.
FileOpenFunction& CurrentDialog() {
    static FileOpenFunction dialog;
    return dialog;
}

QString RealFileOpenDialog(QWidget* parent, const FileOpenRequest& request) {
    QFileDialog dialog(parent, request.caption);
    switch (request.mode) {
        case FileDialogMode::Open:
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
            dialog.setFileMode(QFileDialog::ExistingFile);  // path and file must exist
            break;
        case FileDialogMode::Save:
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setFileMode(QFileDialog::AnyFile);
            break;
        case FileDialogMode::Folder:
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
            dialog.setFileMode(QFileDialog::Directory);
            dialog.setOption(QFileDialog::ShowDirsOnly);
            break;
    }
    dialog.setNameFilter(request.filter);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.startPath.isEmpty()) {
        const QFileInfo start(request.startPath);
        // A start of /data/a.dat opens /data with a.dat selected. In Folder mode the path itself
        // is opened, even when isDir() says no.
        if (start.isDir() || request.mode == FileDialogMode::Folder) {
            dialog.setDirectory(start.absoluteFilePath());
        } else {
            dialog.setDirectory(start.absolutePath());
            dialog.selectFile(start.fileName());
        }
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
}

/// The pattern and its other-case spellings, without repeats.
void AddPattern(QStringList& out, const QString& pattern) {
    if (pattern == QLatin1String("*.*")) {
        if (!out.contains(QStringLiteral("*"))) out << QStringLiteral("*");
        return;
    }
    // "*.dat" gives "*.dat" and "*.DAT", while "*.Dat" gives three spellings; a blank pattern adds
    // nothing.
    for (const QString& p : {pattern, pattern.toUpper(), pattern.toLower()})
        if (!p.isEmpty() && !out.contains(p)) out << p;
}

}  // namespace

void SetFileOpenDialog(FileOpenFunction dialog) {
    CurrentDialog() = std::move(dialog);
}

QString RunFileOpenDialog(QWidget* parent, const FileOpenRequest& request) {
    if (CurrentDialog()) return CurrentDialog()(parent, request);
    return RealFileOpenDialog(parent, request);
}

QString QtFileFilter(std::string_view filter) {
    const QStringList parts =
        QString::fromUtf8(filter.data(), qsizetype(filter.size())).split(QLatin1Char('|'));
    QStringList filters;
    // "Data|*.dat|All|*.*" becomes "Data (*.dat *.DAT);;All (*)". A last part without a partner is
    // dropped, so an empty filter gives an empty text.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        // The description may already name its patterns in brackets; Qt reads the patterns
        // from the brackets, so they are written once, from the pattern part.
        const qsizetype bracket = description.indexOf(QLatin1Char('('));
        if (bracket >= 0) description.truncate(bracket);
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            AddPattern(patterns, p.trimmed());
        filters << description.trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                       QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

}  // namespace lodestar
