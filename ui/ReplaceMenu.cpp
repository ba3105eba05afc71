// The commands that replace checked file copies with reflinks, hard links or
// symbolic links: an Action menu entry each, and the same three on the
// drop-down beside "Delete checked to Recycle Bin" (the work is in
// ReplaceCommands).

#include "ui/uMainForm.h"

#include "i18n/translation.h"
#include "ui/MainFormParts.h"
#include "ui/ReplaceCommands.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

using namespace mainform;

void TMainForm::CreateReplaceCommands()
{
    Action1->addSeparator();
    ReplaceReflinks1 = MakeAction(Action1, "ReplaceReflinks1");
    ReplaceHardLinks1 = MakeAction(Action1, "ReplaceHardLinks1");
    ReplaceSymbolicLinks1 = MakeAction(Action1, "ReplaceSymbolicLinks1");
    mmReplace = MakeMenu(this, "mmReplace");
    mmReplace->addAction(ReplaceReflinks1);
    mmReplace->addAction(ReplaceHardLinks1);
    mmReplace->addAction(ReplaceSymbolicLinks1);
    mmReplace->addSeparator();
    RelativeLinks1 = MakeAction(mmReplace, "RelativeLinks1");
    RelativeLinks1->setCheckable(true);
    btnReplaceChecked = MakeButton(PanelBottom, "btnReplaceChecked", 150);
    btnReplaceChecked->setMenu(mmReplace);
    const std::pair<QAction*, platform::ReplaceWay> ways[] = { { ReplaceReflinks1, platform::ReplaceWay::Reflink },
        { ReplaceHardLinks1, platform::ReplaceWay::HardLink }, { ReplaceSymbolicLinks1, platform::ReplaceWay::SymbolicLink } };
    for (const auto& [action, way] : ways)
        connect(action, &QAction::triggered, this, [this, way = way] { ReplaceCheckedClick(int(way)); });
}

void TMainForm::RetranslateReplaceCommands()
{
    ReplaceReflinks1->setText(Translate(QStringLiteral("Replace checked with re&flinks")));
    ReplaceHardLinks1->setText(Translate(QStringLiteral("Replace checked with &hard links")));
    ReplaceSymbolicLinks1->setText(Translate(QStringLiteral("Replace checked with s&ymbolic links")));
    RelativeLinks1->setText(Translate(QStringLiteral("Symbolic links by a &relative path")));
    btnReplaceChecked->setText(Translate(QStringLiteral("Replace with li&nks")));
    btnReplaceChecked->setAccessibleName(Translate(QStringLiteral("Replace checked copies with links")));
}

void TMainForm::UpdateReplaceCommandStates()
{
    // Folder rows are not replaced: only the file clone page has the commands.
    const bool on = !IsRunning() && PageControl1->currentWidget() == tsFiles;
    btnReplaceChecked->setEnabled(on);
    for (QAction* a : { ReplaceReflinks1, ReplaceHardLinks1, ReplaceSymbolicLinks1 })
        a->setEnabled(on);
}

void TMainForm::ReplaceCheckedClick(int way)
{
    if (PageControl1->currentWidget() != tsFiles)
        return;
    // The run shows its progress in the status line; the scan's closing
    // text and note come back after it.
    const QString shown = lblStatus->text();
    GuardedResultCommand([this, way] {
        ::ReplaceCheckedCopies(this, lvFiles, platform::ReplaceWay(way), RelativeLinks1->isChecked(), ReferenceFolders(),
            ScannedFolders(), this);
    });
    if (!IsRunning())
        lblStatus->setText(shown);
    if (FCloseRequested && !IsRunning()) {
        FCloseRequested = false;
        close();
    }
}
