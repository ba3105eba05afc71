// Which entry each group keeps when checked copies are replaced with links,
// what is left alone and why, and a run that Stop ends between entries; on
// real files in a temporary folder (hard and symbolic links; the reflinks
// themselves are tested on btrfs and XFS in tst_platform_replace).

#include "engine/KeepRules.h"
#include "engine/ReplacePlan.h"
#include "support/TestDir.h"

#include <QTest>

#include <memory>
#include <vector>

#include <sys/stat.h>

Q_DECLARE_METATYPE(ReplaceSkip)

namespace {

// One group per letter of the layout: "a a* A" is a group of three, the
// second checked, the third (capital) in a reference folder.
struct Fixture {
    TestDir Dir;
    std::vector<std::unique_ptr<TFileInfo>> Records;
    ResultList List;
    QStringList References;

    explicit Fixture(const QStringList& rows)
    {
        References << Dir.folder(QStringLiteral("ref"));
        int n = 0;
        for (const QString& row : rows) {
            const QChar letter = row[0].toLower();
            const bool reference = row[0].isUpper();
            const QString rel = (reference ? QStringLiteral("ref/") : QString()) + letter + QString::number(n++);
            const QString path = Dir.createFile(rel, QByteArray(5000, letter.toLatin1()));
            Records.push_back(std::make_unique<TFileInfo>(path));
            ResultItem item;
            item.Data = Records.back().get();
            item.GroupId = letter.unicode();
            // A reference row cannot be checked: a checked one lies in a
            // reference folder only.
            item.Reference = reference && !row.endsWith(u'*');
            const int i = List.AddItem(item);
            List.SetChecked(i, row.endsWith(u'*'));
        }
    }
    QString Path(int item) const { return List.Item(item).Data->FullPath(); }
};

QList<int> StepItems(const ReplacePlan& plan)
{
    QList<int> items;
    for (const ReplaceStep& s : plan.Steps)
        items << s.Item * 10 + s.KeptItem;
    return items;
}

} // namespace

class TestReplacePlan : public QObject {
    Q_OBJECT

private slots:
    // Steps as item * 10 + kept item; what is left out as item * 100 + reason.
    void keptEntryOfEachGroup_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("damage"); // "gone N": item N removed from the disk
        QTest::addColumn<QList<int>>("steps");
        QTest::addColumn<QList<int>>("leftOut");
        QTest::addColumn<QList<int>>("groupsWithoutKept");
        QTest::newRow("one unchecked entry is kept")
            << QStringList { "a", "a*", "a*" } << "" << QList<int> { 10, 20 } << QList<int> {} << QList<int> {};
        QTest::newRow("a reference entry is preferred, even beside another unchecked")
            << QStringList { "a", "a*", "A" } << "" << QList<int> { 12 } << QList<int> {} << QList<int> {};
        QTest::newRow("a checked reference is never replaced")
            << QStringList { "a", "A*" } << "" << QList<int> {} << QList<int> { 100 + int(ReplaceSkip::Reference) }
            << QList<int> {};
        QTest::newRow("two unchecked: the group is left alone")
            << QStringList { "a", "a", "a*" } << "" << QList<int> {} << QList<int> { 200 + int(ReplaceSkip::SeveralKept) }
            << QList<int> { 'a' };
        QTest::newRow("the one unchecked entry is gone")
            << QStringList { "a", "a*", "b", "b*" } << "gone 0" << QList<int> { 32 }
            << QList<int> { 100 + int(ReplaceSkip::NoKeptEntry) } << QList<int> { 'a' };
        QTest::newRow("a gone unchecked entry does not count")
            << QStringList { "a", "a", "a*" } << "gone 1" << QList<int> { 20 } << QList<int> {} << QList<int> {};
        QTest::newRow("a checked copy gone since the scan")
            << QStringList { "a", "a*", "a*" } << "gone 1" << QList<int> { 20 }
            << QList<int> { 100 + int(ReplaceSkip::Vanished) } << QList<int> {};
    }
    void keptEntryOfEachGroup()
    {
        QFETCH(QStringList, rows);
        QFETCH(QString, damage);
        QFETCH(QList<int>, steps);
        QFETCH(QList<int>, leftOut);
        QFETCH(QList<int>, groupsWithoutKept);
        Fixture fx(rows);
        if (damage.startsWith(u"gone "))
            QVERIFY(QFile::remove(fx.Path(damage.mid(5).toInt())));
        const ReplacePlan plan = PlanReplacement(fx.List, platform::ReplaceWay::HardLink, fx.References);
        QCOMPARE(StepItems(plan), steps);
        QList<int> left;
        for (const ReplaceLeft& l : plan.LeftOut)
            left << l.Item * 100 + int(l.Why);
        QCOMPARE(left, leftOut);
        QCOMPARE(plan.GroupsWithoutKept, groupsWithoutKept);
        QCOMPARE(plan.BytesToFree, 5000 * qint64(steps.size()));
    }

    // The person picks the offered entry; a pick that is not as scanned is
    // not taken (here the one unchecked entry left is kept instead).
    void pickedKeptEntry()
    {
        Fixture fx({ "a", "a", "a*" });
        ReplacePlan plan = PlanReplacement(fx.List, platform::ReplaceWay::SymbolicLink);
        QCOMPARE(plan.Offered.value('a'), 0);
        plan = PlanReplacement(fx.List, platform::ReplaceWay::SymbolicLink, {}, {}, plan.Offered);
        QCOMPARE(StepItems(plan), QList<int> { 20 });
        QVERIFY(QFile::remove(fx.Path(0)));
        plan = PlanReplacement(fx.List, platform::ReplaceWay::SymbolicLink, {}, {}, { { 'a', 0 } });
        QCOMPARE(StepItems(plan), QList<int> { 21 });
        QCOMPARE(plan.GroupsWithoutKept, QList<int> {});
    }

    // Every step is done in order; a Stop between entries leaves the rest as
    // they are, reported Stopped.
    void runAndStop()
    {
        Fixture fx({ "a", "a*", "a*", "a*" });
        const ReplacePlan plan = PlanReplacement(fx.List, platform::ReplaceWay::HardLink);
        QCOMPARE(plan.Steps.size(), 3);
        std::atomic<bool> stop { false };
        ReplaceProgress progress;
        // Stop comes once the first entry is through.
        platform::SetReplaceHook([&] { stop = true; });
        const QList<ReplaceDone> done = RunReplacement(plan, false, stop, progress);
        platform::SetReplaceHook({});
        QCOMPARE(done.size(), 3);
        QVERIFY(done[0].Replaced);
        QCOMPARE(done[0].Freed, 5000);
        for (int k : { 1, 2 }) {
            QVERIFY(!done[k].Replaced);
            QCOMPARE(done[k].Why, ReplaceSkip::Stopped);
        }
        struct stat kept, first, second;
        QCOMPARE(::stat(QFile::encodeName(fx.Path(0)).constData(), &kept), 0);
        QCOMPARE(::stat(QFile::encodeName(fx.Path(1)).constData(), &first), 0);
        QCOMPARE(::stat(QFile::encodeName(fx.Path(2)).constData(), &second), 0);
        QCOMPARE(first.st_ino, kept.st_ino);
        QVERIFY(second.st_ino != kept.st_ino);
        QCOMPARE(progress.EntriesDone.load(), 1);
    }

    // Hard links to one kept file one after the other: each link changes the
    // kept file's status change time, and the next one still finds it.
    void hardLinksInARow()
    {
        Fixture fx({ "a", "a*", "a*", "a*" });
        const ReplacePlan plan = PlanReplacement(fx.List, platform::ReplaceWay::HardLink);
        std::atomic<bool> stop { false };
        ReplaceProgress progress;
        const QList<ReplaceDone> done = RunReplacement(plan, false, stop, progress);
        QCOMPARE(done.size(), 3);
        for (const ReplaceDone& d : done)
            QVERIFY2(d.Replaced, qPrintable(d.Reason));
        struct stat kept;
        QCOMPARE(::stat(QFile::encodeName(fx.Path(0)).constData(), &kept), 0);
        QCOMPARE(kept.st_nlink, nlink_t(4));
        QCOMPARE(progress.EntriesDone.load(), 3);
    }

    // The command line's --keep rules: the kept item of each group.
    void keepRules_data()
    {
        QTest::addColumn<int>("rule");
        QTest::addColumn<QList<int>>("kept"); // per group a, b
        QTest::newRow("first") << int(KeepRule::First) << QList<int> { 0, 3 };
        QTest::newRow("newest") << int(KeepRule::Newest) << QList<int> { 1, 3 };
        QTest::newRow("oldest") << int(KeepRule::Oldest) << QList<int> { 2, 4 };
        QTest::newRow("shortest path") << int(KeepRule::ShortestPath) << QList<int> { 0, 3 };
        QTest::newRow("longest path") << int(KeepRule::LongestPath) << QList<int> { 2, 4 };
        QTest::newRow("in a folder") << int(KeepRule::InFolder) << QList<int> { 2, -1 };
    }
    void keepRules()
    {
        QFETCH(int, rule);
        QFETCH(QList<int>, kept);
        TestDir dir;
        std::vector<std::unique_ptr<TFileInfo>> records;
        ResultList list;
        // group, path, modification time (seconds)
        const struct {
            int Group;
            const char* Rel;
            qint64 Time;
        } rows[] = { { 1, "x/a", 200 }, { 1, "x/aa", 300 }, { 1, "keep/aaa", 100 }, { 2, "x/b", 500 }, { 2, "x/bbbb", 400 } };
        for (const auto& r : rows) {
            records.push_back(std::make_unique<TFileInfo>(dir.createFile(QString::fromLatin1(r.Rel), QByteArray("z"))));
            records.back()->Modified = r.Time * 1000000000;
            ResultItem item;
            item.Data = records.back().get();
            item.GroupId = r.Group;
            list.AddItem(item);
        }
        const QHash<int, int> byRule = KeptByRule(list, ResultPage::Files, KeepRule(rule), dir.folder(QStringLiteral("keep")));
        QCOMPARE(byRule.value(1, -1), kept[0]);
        QCOMPARE(byRule.value(2, -1), kept[1]);
    }
};

QTEST_GUILESS_MAIN(TestReplacePlan)
#include "tst_engine_replace.moc"
