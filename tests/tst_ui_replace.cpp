// The window's commands that replace checked copies with links: what the
// person is asked and told, which rows stay, progress and Stop, and the
// "already shared" mark with the space still to free after a scan (on a
// btrfs image when the test may mount one).

#include "support/RecordingDesktop.h"
#include "support/ScratchVolume.h"
#include "support/TestDir.h"
#include "ui/ReplaceCommands.h"
#include "ui/ResultModel.h"
#include "ui/uMainForm.h"
#include "platform/core/Replace.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <memory>
#include <vector>

#include <sys/stat.h>

namespace {

ino_t InodeOf(const QString& path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_ino;
}

// One group of files with the same bytes: rows in order, checked as given.
struct Group {
    TestDir Dir;
    std::vector<std::unique_ptr<TFileInfo>> Records;
    ResultList List;
    Group(const QStringList& names, const QList<bool>& checked)
    {
        List.AddGroup(1, QStringLiteral("Group 1"));
        for (int i = 0; i < names.size(); ++i) {
            Records.push_back(std::make_unique<TFileInfo>(Dir.createFile(names[i], QByteArray(300000, 'g'))));
            ResultItem item;
            item.Data = Records.back().get();
            item.GroupId = 1;
            item.Checked = checked[i];
            List.AddItem(item);
        }
    }
    QString Path(const QString& name) const { return Dir.path(name); }
};

// With TWINLENS_SCREENSHOTS set to a folder, the test leaves pictures of
// what it shows there: the window, and the boxes as the desktop draws them.
void Shot(QWidget& widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("TWINLENS_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    widget.show();
    QCoreApplication::processEvents();
    widget.grab().save(folder + u'/' + name);
}

void ShotOfBox(QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons, const QString& name)
{
    QMessageBox box(icon, QStringLiteral("Twinlens"), text, buttons);
    box.setTextFormat(Qt::PlainText);
    Shot(box, name);
}

} // namespace

class TestReplaceCommands : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> FHome;

private slots:
    void initTestCase()
    {
        FHome = std::make_unique<QTemporaryDir>(QDir::homePath() + QStringLiteral("/.twinlens-test-XXXXXX"));
        QVERIFY(FHome->isValid());
        qputenv("HOME", QFile::encodeName(FHome->path()));
        QStandardPaths::setTestModeEnabled(true);
    }

    // The confirmation says how many files, how many bytes and what hard
    // links mean; the closing message gives the counts, the space and the
    // entry left alone with its reason. The replaced row leaves the list.
    void confirmAndReport()
    {
        Group g({ "kept", "copy", "changed" }, { false, true, true });
        // Rewritten after the scan, its old time put back: its change time tells.
        {
            QFile f(g.Path(QStringLiteral("changed")));
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.write("G");
        }
        RecordingDesktop desktop;
        desktop.ConfirmAnswers = { true };
        ReplaceCheckedCopies(nullptr, g.List, platform::ReplaceWay::HardLink);
        QCOMPARE(desktop.Questions.size(), 1);
        const QString question = desktop.Questions[0].Text;
        QVERIFY2(question.startsWith(QStringLiteral("Replace 1 files with hard links? This frees up to 0.29 MB.\n"
                                                    "Hard links share one set of permissions, owner and times")),
            qPrintable(question));
        QVERIFY2(question.contains(g.Path(QStringLiteral("changed")) + QStringLiteral(": changed since the scan")),
            qPrintable(question));
        QCOMPARE(desktop.MessageTexts(),
            QStringList { QStringLiteral("Replaced: 1 of 1 files; 0.29 MB freed.\n\nLeft alone: 1\n")
                + g.Path(QStringLiteral("changed")) + QStringLiteral(": changed since the scan") });
        ShotOfBox(QMessageBox::NoIcon, desktop.MessageTexts().value(0), QMessageBox::Ok,
            QStringLiteral("replace-closing-message.png"));
        QCOMPARE(InodeOf(g.Path(QStringLiteral("copy"))), InodeOf(g.Path(QStringLiteral("kept"))));
        QCOMPARE(g.List.ItemCount(), 2);
        QCOMPARE(g.List.Item(1).Data->Name(), QStringLiteral("changed"));
    }

    // A group with two unchecked copies is named; the person keeps the
    // first unchecked one, or leaves the group alone, or cancels.
    void groupWithoutOneKeptCopy_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("keep the first unchecked") << 0 << true;
        QTest::newRow("leave them alone") << 1 << false;
        QTest::newRow("cancel") << 2 << false;
    }
    void groupWithoutOneKeptCopy()
    {
        QFETCH(int, answer);
        QFETCH(bool, replaced);
        Group g({ "a", "b", "c" }, { false, false, true });
        RecordingDesktop desktop;
        desktop.ChoiceAnswers = { answer };
        desktop.ConfirmAnswers = { true };
        ReplaceCheckedCopies(nullptr, g.List, platform::ReplaceWay::SymbolicLink);
        QCOMPARE(desktop.Choices.size(), 1);
        QCOMPARE(desktop.Choices[0].Text, QStringLiteral("Groups without exactly one unchecked copy to keep: 1\nGroup 1"));
        QCOMPARE(desktop.Choices[0].Default, 0);
        QCOMPARE(QFileInfo(g.Path(QStringLiteral("c"))).isSymLink(), replaced);
        if (replaced)
            QCOMPARE(QFileInfo(g.Path(QStringLiteral("c"))).symLinkTarget(), g.Path(QStringLiteral("a")));
        if (answer == 1)
            QCOMPARE(desktop.MessageTexts(), QStringList { QStringLiteral("Left alone: 1\n") + g.Path(QStringLiteral("c"))
                                                 + QStringLiteral(": its group has no single unchecked copy to keep") });
        if (answer == 2)
            QVERIFY(desktop.Messages.isEmpty());
    }

    // A change between the question and the answer is put to the person
    // before anything changes.
    void diskChangedWhileAsked()
    {
        Group g({ "kept", "x", "y" }, { false, true, true });
        RecordingDesktop desktop;
        desktop.ConfirmAnswers = { true, false };
        desktop.WhileConfirming = { [&] { QFile::remove(g.Path(QStringLiteral("y"))); } };
        ReplaceCheckedCopies(nullptr, g.List, platform::ReplaceWay::HardLink);
        QCOMPARE(desktop.Questions.size(), 2);
        QVERIFY(desktop.Questions[0].Text.startsWith(QStringLiteral("Replace 2 files")));
        QVERIFY2(desktop.Questions[1].Text.startsWith(QStringLiteral("The disk changed after you confirmed:\nReplace 1 files")),
            qPrintable(desktop.Questions[1].Text));
        QVERIFY(InodeOf(g.Path(QStringLiteral("x"))) != InodeOf(g.Path(QStringLiteral("kept"))));
    }

    // In the window: the three commands on the Action menu and the button's
    // drop-down, only on the file page; a run shows Stop and disables the
    // commands; the status line comes back afterwards.
    void windowCommands()
    {
        TestDir dir;
        for (const char* name : { "a/one.bin", "b/two.bin", "c/three.bin" })
            dir.createFile(QString::fromLatin1(name), 2 * 1024 * 1024, 'w');
        TMainForm w;
        QVERIFY(w.AddFolder(dir.path()));
        w.btnScan->click();
        QCOMPARE(w.lvFiles.ItemCount(), 3);
        const QString shown = w.lblStatus->text();
        QVERIFY(!shown.contains(QStringLiteral("still to free")));
        QVERIFY(w.Action1->actions().contains(w.ReplaceReflinks1));
        QCOMPARE(w.btnReplaceChecked->menu()->actions().mid(0, 3),
            QList<QAction*>({ w.ReplaceReflinks1, w.ReplaceHardLinks1, w.ReplaceSymbolicLinks1 }));
        QCOMPARE(w.btnReplaceChecked->text(), QStringLiteral("Replace with li&nks"));
        QVERIFY(w.btnReplaceChecked->isEnabled() && w.ReplaceHardLinks1->isEnabled());
        w.FolderClones1->trigger();
        QVERIFY(!w.btnReplaceChecked->isEnabled() && !w.ReplaceHardLinks1->isEnabled());
        w.FileClones1->trigger();

        RecordingDesktop desktop;
        desktop.ConfirmAnswers = { true };
        bool stopOn = false, commandsOff = false;
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, &w, [&] {
            if (w.IsRunning()) {
                stopOn = stopOn || w.btnStop->isEnabled();
                commandsOff = commandsOff || (!w.btnReplaceChecked->isEnabled() && !w.btnDeleteSelected->isEnabled());
            }
        });
        probe.start(0);
        w.ReplaceHardLinks1->trigger();
        probe.stop();
        QCOMPARE(desktop.MessageTexts(), QStringList { QStringLiteral("Replaced: 2 of 2 files; 4.00 MB freed.") });
        QCOMPARE(w.lvFiles.ItemCount(), 1);
        QCOMPARE(InodeOf(dir.path(QStringLiteral("b/two.bin"))), InodeOf(dir.path(QStringLiteral("a/one.bin"))));
        QCOMPARE(w.lblStatus->text(), shown);
        QVERIFY(w.btnReplaceChecked->isEnabled() && !w.btnStop->isEnabled());
        // Progress is seen only when the run outlasts a pump; on this small
        // set it may not, so only what a run that showed it must do is asked.
        if (stopOn)
            QVERIFY(commandsOff);
    }

    // Stop during a run ends it between entries: what was done stays done,
    // the rest is named as not done.
    void stopBetweenEntries()
    {
        TestDir dir;
        for (const char* name : { "a/one.bin", "b/two.bin", "c/three.bin", "d/four.bin" })
            dir.createFile(QString::fromLatin1(name), 2 * 1024 * 1024, 's');
        TMainForm w;
        QVERIFY(w.AddFolder(dir.path()));
        w.btnScan->click();
        QCOMPARE(w.lvFiles.ItemCount(), 4);
        RecordingDesktop desktop;
        desktop.ConfirmAnswers = { true };
        // As Stop does, from the worker, once the first link is about to go in.
        platform::SetReplaceHook([&w] { w.FStopRequested = true; });
        w.ReplaceSymbolicLinks1->trigger();
        platform::SetReplaceHook({});
        QCOMPARE(desktop.MessageTexts(),
            QStringList { QStringLiteral("Replaced: 1 of 3 files; 2.00 MB freed.\n\nLeft alone: 2\n")
                + dir.path(QStringLiteral("c/three.bin")) + QStringLiteral(": not done: stopped\n")
                + dir.path(QStringLiteral("d/four.bin")) + QStringLiteral(": not done: stopped") });
        QVERIFY(QFileInfo(dir.path(QStringLiteral("b/two.bin"))).isSymLink());
        QVERIFY(!QFileInfo(dir.path(QStringLiteral("c/three.bin"))).isSymLink());
        QCOMPARE(w.lvFiles.ItemCount(), 3);
        QVERIFY(!w.IsRunning() && w.btnReplaceChecked->isEnabled());
    }

    // Reflinks on btrfs: the rows stay, marked shared; after the next scan
    // the rows are marked and the status note says what is still to free.
    void sharedMarkAndNote()
    {
        ScratchVolume btrfs(QStringLiteral("btrfs"));
        if (!btrfs.IsMounted())
            QSKIP(qPrintable(btrfs.WhyNot()));
        QByteArray bytes(2 * 1024 * 1024, '\0');
        for (qsizetype i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 31 >> 3);
        for (const char* name : { "a/one.bin", "b/two.bin", "c/three.bin" })
            btrfs.createFile(QString::fromLatin1(name), bytes);
        TMainForm w;
        QVERIFY(w.AddFolder(btrfs.path()));
        w.btnScan->click();
        QCOMPARE(w.lvFiles.ItemCount(), 3);
        RecordingDesktop desktop;
        desktop.ConfirmAnswers = { true };
        w.ReplaceReflinks1->trigger();
        QCOMPARE(desktop.MessageTexts(), QStringList { QStringLiteral("Replaced: 2 of 2 files; 4.00 MB freed.") });
        ShotOfBox(QMessageBox::Question, desktop.Questions.value(0).Text, QMessageBox::Yes | QMessageBox::No,
            QStringLiteral("replace-confirmation.png"));
        QCOMPARE(w.lvFiles.ItemCount(), 3);
        QVERIFY(w.lvFiles.Item(1).Shared && w.lvFiles.Item(2).Shared && !w.lvFiles.Item(1).Checked);

        w.btnScan->click();
        QVERIFY(!w.lvFiles.Item(0).Shared && w.lvFiles.Item(1).Shared && w.lvFiles.Item(2).Shared);
        QVERIFY2(w.lblStatus->text().contains(QStringLiteral("0.00 MB of it still to free (the rest is shared already)")),
            qPrintable(w.lblStatus->text()));
        auto* model = static_cast<ResultModel*>(w.lvFilesView->model());
        const QModelIndex row = model->IndexOfItem(1);
        QCOMPARE(model->data(row, Qt::ToolTipRole).toString(),
            QStringLiteral("Already shares its space with the first file of its group: nothing to free."));
        QVERIFY(!model->data(row, Qt::DecorationRole).isNull());
        w.resize(900, 560);
        w.lvFilesView->expandAll();
        Shot(w, QStringLiteral("replace-shared-rows.png"));
        // Nothing left to do: the reflink command skips them and says why.
        desktop.Clear();
        w.ReplaceReflinks1->trigger();
        QVERIFY(desktop.Questions.isEmpty());
        QCOMPARE(desktop.MessageTexts().value(0).section(u'\n', 0, 0), QStringLiteral("Left alone: 2"));
        QVERIFY(desktop.MessageTexts().value(0).contains(QStringLiteral(": already shares its space with the kept copy")));
        ShotOfBox(QMessageBox::NoIcon, desktop.MessageTexts().value(0), QMessageBox::Ok,
            QStringLiteral("replace-already-shared-message.png"));
    }
};

QTEST_MAIN(TestReplaceCommands)
#include "tst_ui_replace.moc"
