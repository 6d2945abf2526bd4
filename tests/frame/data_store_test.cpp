#include <QFile>

#include <gtest/gtest.h>

#include "frame/data_module.h"
#include "frame/database.h"
#include "test_support.h"

using namespace kelvane;

class DataStore : public ::testing::Test {
  protected:
    test::TempHome home;
};

TEST_F(DataStore, GetDataBySQLGivesEmptyTextForNoRowNullOrError) {
    EXPECT_EQ(DM().GetDataBySQL("Select Sum(PayBJ) from TDKYDDetail where MainID=?", {42}), "");
    EXPECT_EQ(DM().GetDataBySQL("Select ClientVer from TPara"), "");
    EXPECT_EQ(DM().GetDataBySQL("Selec Nothing frm Nowhere"), "");
    EXPECT_EQ(DM().GetDataBySQL("Select 1 from TPara where ID=?"), "");  // missing value
    EXPECT_EQ(DM().GetDataBySQL("Select TQHintDays from TPara"), "10");
    EXPECT_TRUE(home.prompts().shown().empty());
}

TEST_F(DataStore, GetDataBySQLToItemsSkipsEmptyValuesAndKeepsWhatItHadOnError) {
    for (const char* name : {"王芳", "", "李强", " "})
        ASSERT_TRUE(DM().ExecASQL("Insert into TDKMain (BillID, YWJB) values ('D1', ?)", {name}));
    QStringList items{"old"};
    DM().GetDataBySQLToItems("Select Distinct YWJB from TDKMain Order by YWJB", items, true);
    EXPECT_EQ(items, QStringList({" ", "李强", "王芳"}));

    QStringList kept{"kept"};
    DM().GetDataBySQLToItems("Select broken syntax", kept, false);
    EXPECT_EQ(kept, QStringList({"kept"}));
}

TEST_F(DataStore, ValuesAreBoundNeverSpliced) {
    const QString hostile = "x'); Delete from TPara; --";
    ASSERT_TRUE(DM().ExecASQL("Update TPara Set EntName=?", {hostile}));
    EXPECT_EQ(DM().GetDataBySQL("Select EntName from TPara"), hostile);
    EXPECT_EQ(DM().GetDataBySQL("Select count(*) from TPara"), "1");
    EXPECT_FALSE(DM().ExecASQL("Update TPara Set Nonexistent=1"));
}

TEST_F(DataStore, DateRangeFilterIncludesTheWholeEndDay) {
    // A filter from D1 to D2 is column >= D1 and column < D2 + 1 day.
    for (const char* d : {"2013-10-31 23:59:59", "2013-11-01", "2013-11-30 18:00:00", "2013-12-01"})
        ASSERT_TRUE(DM().ExecASQL("Insert into TDKMain (BillID, OcrDate) values ('D', ?)", {d}));
    EXPECT_EQ(DM().GetDataBySQL("Select count(*) from TDKMain where OcrDate>=? and OcrDate<?",
                                {QDate(2013, 11, 1), QDate(2013, 11, 30).addDays(1)}),
              "2");
}

TEST_F(DataStore, NestedTransactionsLandTogetherOrNotAtAll) {
    Database& db = DM().db();
    {
        Transaction outer(db);
        ASSERT_TRUE(db.exec("Update TPara Set EntName='outer'"));
        {
            Transaction inner(db);
            ASSERT_TRUE(db.exec("Update TPara Set Tele='inner'"));
            ASSERT_TRUE(inner.commit());
        }
        // outer not committed: both changes go
    }
    EXPECT_EQ(DM().GetDataBySQL("Select EntName||'/'||Tele from TPara"), "/");

    {
        Transaction outer(db);
        ASSERT_TRUE(db.exec("Update TPara Set EntName='kept'"));
        {
            Transaction inner(db);
            ASSERT_TRUE(db.exec("Update TPara Set Tele='undone'"));
        }  // inner rolled back alone
        ASSERT_TRUE(outer.commit());
    }
    EXPECT_EQ(DM().GetDataBySQL("Select EntName||'/'||Tele from TPara"), "kept/");
    EXPECT_EQ(db.transactionDepth(), 0);
}
