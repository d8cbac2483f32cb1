#include "framework/gui/FileDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

namespace fw::gui {

namespace {

TFileDialog::TExecuteHook& Hook()
{
    static TFileDialog::TExecuteHook hook;
    return hook;
}

// A description may name its patterns itself, "Log Binaries(*.bin)", as the framework's
// dialogs showed no pattern of their own; Qt adds the patterns, so that copy is taken off.
QString DescriptionWithoutPatterns(const QString& description, const QString& patterns)
{
    for (const QString& written : {patterns, QString(patterns).replace(';', ' ')}) {
        const QString named = '(' + written + ')';
        if (description.endsWith(named))
            return description.chopped(named.size()).trimmed();
    }
    return description;
}

}  // namespace

void TFileDialog::SetExecuteHook(TExecuteHook hook)
{
    Hook() = std::move(hook);
}

QStringList NameFiltersFromFilter(const QString& filter)
{
    const QStringList parts = filter.split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& patterns = parts[i + 1];
        filters << (DescriptionWithoutPatterns(parts[i], patterns) + " (" + QString(patterns).replace(';', ' ') + ")")
                       .trimmed();
    }
    return filters;
}

bool TFileDialog::Execute()
{
    if (Hook())
        return Hook()(*this);

    QFileDialog dialog(QApplication::activeWindow(), Title, InitialDir);
    const bool save = kind_ == TFileDialogKind::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save || !(Options & ofFileMustExist) ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(NameFiltersFromFilter(Filter));
    dialog.setDefaultSuffix(DefaultExt);
    if (!(Options & ofOverwritePrompt))
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QFileInfo name(FileName);
    if (!FileName.isEmpty())
        dialog.selectFile(InitialDir.isEmpty() ? FileName : name.fileName());

    while (dialog.exec() == QDialog::Accepted) {
        const QStringList chosen = dialog.selectedFiles();
        if (chosen.isEmpty())
            return false;
        const QFileInfo file(chosen.front());
        // Qt's dialog enforces neither of these two by itself.
        if ((Options & ofPathMustExist) && !file.absoluteDir().exists()) {
            QMessageBox::warning(&dialog, Title, QString("The folder %1 does not exist.").arg(file.absolutePath()));
            continue;
        }
        if ((Options & ofNoReadOnlyReturn) && file.exists() && !file.isWritable()) {
            QMessageBox::warning(&dialog, Title, QString("%1 is read-only. Choose another name.").arg(file.fileName()));
            continue;
        }
        // Qt gives "/" between folders on every system; the name is shown as the system
        // writes it.
        FileName = QDir::toNativeSeparators(chosen.front());
        return true;
    }
    return false;
}

}  // namespace fw::gui
