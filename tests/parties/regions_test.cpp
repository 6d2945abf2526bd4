/*
 * Checks the region store and the regions database. The store must list 31 provinces, each with
 * cities, over 2800 districts in total, and a known path down to one district. Location text joins
 * its parts with backslashes. An empty regions database is filled when the program starts, and a
 * second start leaves it as it is. The CLI's init command fills it too.
 */
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "frame/database.h"
#include "frame/schema.h"
#include "frame/settings.h"
#include "parties/region_store.h"
#include "test_support.h"

using namespace kelvane;

namespace {

// Reopens an existing database with the settings key and counts a table's rows. It returns -1 if
// the open or the query fails, so the caller's comparison fails instead of reading a missing
// result.
int countRows(const QString& path, const char* table) {
    Database db;
    if (!db.open(path, Settings::databaseKey(), Database::OpenMode::ExistingOnly))
        return -1;
    QueryResult result;
    // The table name is formatted into the SQL text, since a bound parameter cannot name a table.
    if (!db.select(QStringLiteral("select count(*) from %1").arg(QLatin1String(table)), {}, result))
        return -1;
    return result.rows.first().value(0).toInt();
}

}  // namespace

TEST(Regions, EveryProvinceHasItsCitiesAndTheirDistricts) {
    test::TempHome home;
    RegionStore store;
    ASSERT_TRUE(store.open());
    QList<Region> provinces;
    ASSERT_TRUE(store.provinces(provinces));
    EXPECT_EQ(provinces.size(), 31);
    int districts = 0;
    for (const Region& province : provinces) {
        QList<Region> cities;
        ASSERT_TRUE(store.cities(province.code, cities));
        EXPECT_FALSE(cities.isEmpty()) << province.name.toStdString();
        for (const Region& city : cities) {
            QList<Region> areas;
            ASSERT_TRUE(store.areas(city.code, areas));
            // Districts are summed over every city. Each province must have cities, but a city may
            // have no districts.
            districts += int(areas.size());
        }
    }
    EXPECT_GT(districts, 2800);

    QList<Region> cities;
    // Each lookup by name is asserted before its result is dereferenced, so a missing name stops
    // the test instead of reading end().
    const auto guangdong = std::find_if(provinces.begin(), provinces.end(),
                                        [](const Region& r) { return r.name == "广东省"; });
    ASSERT_NE(guangdong, provinces.end());
    ASSERT_TRUE(store.cities(guangdong->code, cities));
    const auto shenzhen = std::find_if(cities.begin(), cities.end(),
                                       [](const Region& r) { return r.name == "深圳市"; });
    ASSERT_NE(shenzhen, cities.end());
    QList<Region> areas;
    ASSERT_TRUE(store.areas(shenzhen->code, areas));
    EXPECT_TRUE(std::any_of(areas.begin(), areas.end(),
                            [](const Region& r) { return r.name == "南山区"; }));
}

TEST(Regions, LocationTextJoinsThePickedParts) {
    EXPECT_EQ(regionText("广东省"), "广东省");
    EXPECT_EQ(regionText("广东省", "深圳市"), "广东省\\深圳市");
    EXPECT_EQ(regionText("广东省", "深圳市", "南山区"), "广东省\\深圳市\\南山区");
    // Parts are joined with one backslash each; a backslash inside a part passes through
    // unchanged.
    EXPECT_EQ(regionText("甲", "乙", "丙\\丁"), "甲\\乙\\丙\\丁");
}

TEST(Regions, AnEmptyRegionsDatabaseIsFilledAtStart) {
    QTemporaryDir dir;
    const QString path = dir.filePath("ZYDBSS.dat");
    {
        Database db;
        ASSERT_TRUE(db.open(path, Settings::databaseKey(), Database::OpenMode::CreateIfMissing));
        ASSERT_TRUE(
            db.exec("create table TCustprovince (id INTEGER PRIMARY KEY, provinceID TEXT, "
                    "province TEXT)"));
    }
    // A province table that exists but has no rows still counts as empty and is filled.
    ASSERT_TRUE(ensureRegionsDatabase(path, Settings::databaseKey()));
    EXPECT_EQ(countRows(path, "TCustprovince"), 31);
    EXPECT_GT(countRows(path, "TCustarea"), 2800);
    // A second start changes nothing.
    ASSERT_TRUE(ensureRegionsDatabase(path, Settings::databaseKey()));
    EXPECT_EQ(countRows(path, "TCustprovince"), 31);
}

TEST(Regions, CliInitFillsTheRegionsDatabase) {
    QTemporaryDir dir;
    QString err;
    // The captured error text explains a nonzero exit code.
    ASSERT_EQ(test::runCli({"init", "--home", dir.path()}, nullptr, &err), 0) << err.toStdString();
    // init places the regions database at DB/ZYDBSS.dat under the given home.
    const QString path = dir.filePath("DB/ZYDBSS.dat");
    EXPECT_EQ(countRows(path, "TCustprovince"), 31);
    EXPECT_GT(countRows(path, "TCustcity"), 300);
    EXPECT_GT(countRows(path, "TCustarea"), 2800);
}
