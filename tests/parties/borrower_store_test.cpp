/*
 * Exercises the borrower storage functions without the windows. storeBorrower writes the TBuy row
 * with its contacts and attachments as one unit and undoes all of it when any statement fails.
 * loadBorrower reads a borrower back. The tests also cover the name check, copying attachments
 * into the DB folder under time-based names, attachmentPath's limits, the list filter, attention
 * levels and deletion. Failures are forced with SQLite triggers that abort a chosen insert, and
 * each test gets a fresh program folder from TempHome.
 */
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "frame/data_module.h"
#include "parties/borrower_list_query.h"
#include "parties/borrower_store.h"
#include "test_support.h"

using namespace kelvane;

namespace {

class BorrowerStore : public ::testing::Test {
  protected:
    test::TempHome home;

    // ClientType 1 marks a borrower. A row with 0 is kept out of the list, as the filter test
    // shows.
    static Borrower newBorrower(const QString& name) {
        Borrower b;
        b.Name = name;
        b.ClientType = 1;
        return b;
    }

    // Returns the first value of the query as an int.
    static int count(const char* sql, const SqlParams& params = {}) {
        return DM().GetDataBySQL(QString::fromUtf8(sql), params).toInt();
    }

    // Writes content into the temporary folder and returns the full path. A failed open is
    // recorded, but the path is still returned.
    QString writeFile(const QString& name, const QByteArray& content) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }

    QTemporaryDir dir;
};

}  // namespace

TEST_F(BorrowerStore, NewBorrowerLandsWithContactsAndAttachments) {
    Borrower b = newBorrower("张三");
    // An id of -1 marks a row as new. storeBorrower sets b.id, and every contact must point at it.
    b.linkers.append({-1, "李四", "经理", "", "", "139", "", " "});
    b.linkers.append({-1, "王五", "", "", "", "", "", "110"});
    b.attachments.append({-1, "合同.pdf", "pdf", "20261212101010.pdf"});
    ASSERT_TRUE(storeBorrower(b));
    ASSERT_GT(b.id, 0);
    EXPECT_EQ(count("select count(*) from TBuyLinker where MainID=?", {b.id}), 2);
    EXPECT_EQ(count("select count(*) from TClientFJ where MainID=?", {b.id}), 1);
    EXPECT_EQ(count("select count(*) from TBuyLinker where MainID<>?", {b.id}), 0);

    // Reading back and saving again changes rows in place and drops removed ones.
    Borrower again;
    ASSERT_TRUE(loadBorrower(b.id, again));
    ASSERT_EQ(again.linkers.size(), 2);
    // removedLinkers lists the ids to delete. The remaining contact is updated in place, leaving
    // one TBuyLinker row with Duty 会计 and still one TBuy row.
    again.removedLinkers.append(again.linkers.takeFirst().id);
    again.linkers[0].duty = "会计";
    ASSERT_TRUE(storeBorrower(again));
    EXPECT_EQ(count("select count(*) from TBuyLinker"), 1);
    EXPECT_EQ(DM().GetDataBySQL("select Duty from TBuyLinker"), "会计");
    EXPECT_EQ(count("select count(*) from TBuy"), 1);
}

TEST_F(BorrowerStore, FailureInTheMiddleLeavesNoPartialRows) {
    // The second statement of the save (the first contact row) fails.
    ASSERT_TRUE(
        DM().ExecASQL("create trigger fail_linker before insert on TBuyLinker "
                      "begin select raise(abort, 'disk gone'); end"));
    // The trigger aborts every TBuyLinker insert, so the save fails after the TBuy insert.
    // Everything is rolled back, no transaction stays open, and the ids stay -1. That lets the
    // same object be saved again once the trigger is dropped.
    Borrower b = newBorrower("张三");
    b.linkers.append({-1, "李四", "", "", "", "", "", " "});
    b.attachments.append({-1, "a.txt", "txt", "1.txt"});
    EXPECT_FALSE(storeBorrower(b));
    EXPECT_EQ(count("select count(*) from TBuy"), 0);
    EXPECT_EQ(count("select count(*) from TBuyLinker"), 0);
    EXPECT_EQ(count("select count(*) from TClientFJ"), 0);
    EXPECT_EQ(b.id, -1);  // the editor keeps its rows as typed and may try again
    EXPECT_EQ(b.linkers.first().id, -1);
    EXPECT_EQ(DM().db().transactionDepth(), 0);

    ASSERT_TRUE(DM().ExecASQL("drop trigger fail_linker"));
    ASSERT_TRUE(storeBorrower(b));
    EXPECT_EQ(count("select count(*) from TBuy"), 1);
    EXPECT_EQ(count("select count(*) from TBuyLinker where MainID=?", {b.id}), 1);
    EXPECT_EQ(count("select count(*) from TClientFJ where MainID=?", {b.id}), 1);
}

TEST_F(BorrowerStore, FailedUpdateKeepsTheStoredBorrower) {
    // When the attachment insert fails during an update, the stored name stays 张三 and the contact
    // inserted before it is rolled back.
    Borrower b = newBorrower("张三");
    ASSERT_TRUE(storeBorrower(b));
    ASSERT_TRUE(
        DM().ExecASQL("create trigger fail_file before insert on TClientFJ "
                      "begin select raise(abort, 'disk gone'); end"));
    b.Name = "张三丰";
    b.linkers.append({-1, "李四", "", "", "", "", "", " "});
    b.attachments.append({-1, "a.txt", "txt", "1.txt"});
    EXPECT_FALSE(storeBorrower(b));
    EXPECT_EQ(DM().GetDataBySQL("select Name from TBuy where ID=?", {b.id}), "张三");
    EXPECT_EQ(count("select count(*) from TBuyLinker"), 0);
}

TEST_F(BorrowerStore, NameRules) {
    // Names are stored with their spaces and compared exactly. The borrower's own id is excluded
    // from the duplicate check, a blank name is Empty, and a quote is plain text.
    Borrower b = newBorrower(" 张三 ");
    ASSERT_TRUE(storeBorrower(b));
    EXPECT_EQ(DM().GetDataBySQL("select Name from TBuy where ID=?", {b.id}), " 张三 ");
    EXPECT_EQ(checkBorrowerName(" 张三 ", b.id), NameCheck::Ok);  // itself
    EXPECT_EQ(checkBorrowerName(" 张三 ", -1), NameCheck::Duplicate);
    EXPECT_EQ(checkBorrowerName("张三", -1), NameCheck::Ok);  // exact comparison
    EXPECT_EQ(checkBorrowerName("   ", -1), NameCheck::Empty);
    EXPECT_EQ(checkBorrowerName("x' or '1'='1", -1), NameCheck::Ok);
}

TEST_F(BorrowerStore, AttachmentsAreCopiedIntoDbUnderGeneratedNames) {
    const QString source = writeFile("scan.page.jpg", "picture");
    // The copy is named from the time to the second plus the extension after the last dot:
    // 2026-12-12 09:08:07 with scan.page.jpg gives 20261212090807.jpg. fjName keeps the whole
    // original name. A second copy in the same second, or a missing source, gives an empty result.
    const QDateTime now(QDate(2026, 12, 12), QTime(9, 8, 7, 6));
    const auto file = copyAttachmentFile(source, now);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->fjName, "scan.page.jpg");
    EXPECT_EQ(file->exdName, "jpg");
    EXPECT_EQ(file->fileName, "20261212090807.jpg");
    QFile copy(home.file("DB/20261212090807.jpg"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), "picture");
    // A second copy in the same second must not overwrite the first.
    EXPECT_FALSE(copyAttachmentFile(writeFile("other.jpg", "other"), now));
    EXPECT_FALSE(copyAttachmentFile(dir.filePath("missing.txt"), now.addSecs(1)));

    QDir(dir.path()).mkdir("sub");
    writeFile("sub/inner.txt", "skip me");
    // Folder import skips sub-folders and takes files in name order. Names add the milliseconds
    // (006) and the file's index, 0 or 1, to the seconds.
    const QList<BorrowerAttachment> imported = importAttachmentFolder(dir.path(), now);
    ASSERT_EQ(imported.size(), 2);  // other.jpg and scan.page.jpg, not the sub-folder
    EXPECT_EQ(imported.at(0).fileName,
              "20261212090807006"
              "0.jpg");
    EXPECT_EQ(imported.at(1).fileName,
              "20261212090807006"
              "1.jpg");
    EXPECT_EQ(imported.at(1).fjName, "scan.page.jpg");
}

TEST_F(BorrowerStore, AttachmentPathsStayInsideDb) {
    // A plain name maps into DB. Empty names, parent references, either kind of separator and
    // absolute paths all give an empty path.
    EXPECT_EQ(attachmentPath("20261212.pdf"), home.file("DB/20261212.pdf"));
    for (const char* bad : {"", "..", "../ZYDB.dat", "a/b.txt", "..\\x.txt", "/etc/passwd"})
        EXPECT_EQ(attachmentPath(bad), "") << bad;
}

TEST_F(BorrowerStore, ListFiltersFindByNameCodeBankAndRegion) {
    struct Row {
        const char* name;
        const char* code;
        const char* bank;
        const char* bankNo;
        int area;
    };
    // The filter fields are name or code, bank, bank number and area. The test shows area 3 taking
    // every area. Matching is by substring, and the results are ordered by Code: LS, WW, ZS, ZXM.
    for (const Row& r :
         {Row{"张三", "ZS", "工商银行", "6222001", 0}, Row{"李四", "LS", "农业银行", "6228002", 1},
          Row{"张小明", "ZXM", "建设银行_东区", "6217003", 2}}) {
        Borrower b = newBorrower(r.name);
        b.Code = r.code;
        b.Bank = r.bank;
        b.BankNo = r.bankNo;
        b.AreaClass = r.area;
        ASSERT_TRUE(storeBorrower(b));
    }
    // Rows of the import carry no UserType and still belong to the list; others do not.
    ASSERT_TRUE(
        DM().ExecASQL("insert into TBuy (Name, Code, ClientType) values ('王五', 'WW', 1)"));
    ASSERT_TRUE(
        DM().ExecASQL("insert into TBuy (Name, Code, ClientType) values ('出借人', 'CJR', 0)"));

    const auto names = [](const BorrowerFilter& filter) {
        QueryResult result;
        EXPECT_TRUE(readBorrowerList(filter, result));
        QStringList list;
        for (const QVariantList& row : result.rows)
            list.append(row.at(result.columnIndex("Name")).toString());
        return list;
    };
    EXPECT_EQ(names({}), QStringList({"李四", "王五", "张三", "张小明"}));  // by Code
    EXPECT_EQ(names({"张", "", "", 3}), QStringList({"张三", "张小明"}));
    EXPECT_EQ(names({"zs", "", "", 3}), QStringList({"张三"}));
    EXPECT_EQ(names({"", "银行", "", 3}).size(), 3);
    EXPECT_EQ(names({"", "农业", "", 3}), QStringList({"李四"}));
    EXPECT_EQ(names({"", "", "003", 3}), QStringList({"张小明"}));
    EXPECT_EQ(names({"", "", "", 2}), QStringList({"张小明"}));
    EXPECT_EQ(names({"张", "", "", 0}), QStringList({"张三"}));
    EXPECT_EQ(names({"'", "", "", 3}), QStringList());  // a quote is just text
    // So are the wildcards of LIKE.
    EXPECT_EQ(names({"", "_", "", 3}), QStringList({"张小明"}));
    EXPECT_EQ(names({"%", "", "", 3}), QStringList());
    EXPECT_EQ(names({"", "", "62_2", 3}), QStringList());
}

TEST_F(BorrowerStore, AttentionAndDeletion) {
    QList<qint64> ids;
    for (const char* name : {"甲", "乙", "丙", "丁"}) {
        Borrower b = newBorrower(name);
        ASSERT_TRUE(storeBorrower(b));
        ids.append(b.id);
    }
    // The level is set only on the three ids given, and the fourth stays 0. A borrower referenced
    // by TDKMain is UsedByLoan, and a Free one can be deleted.
    ASSERT_TRUE(setAttentionLevel(ids.mid(0, 3), 2));
    EXPECT_EQ(count("select count(*) from TBuy where ZDGZStu=2"), 3);
    EXPECT_EQ(count("select ZDGZStu from TBuy where ID=?", {ids.at(3)}), 0);

    ASSERT_TRUE(
        DM().ExecASQL("insert into TDKMain (BillID, ClientID) values ('D1', ?)", {ids.at(0)}));
    EXPECT_EQ(borrowerUse(ids.at(0)), BorrowerUse::UsedByLoan);
    EXPECT_EQ(borrowerUse(ids.at(1)), BorrowerUse::Free);
    ASSERT_TRUE(deleteBorrowerRow(ids.at(1)));
    EXPECT_EQ(count("select count(*) from TBuy"), 3);
}
