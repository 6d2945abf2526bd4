/* The database engine alone, as the yardstick of the demo's write path: the
 * rows of a demo database written into a new encrypted file through the plain
 * C API of SQLCipher, with the same schema, indexes, key and settings, in one
 * transaction, the way a hand-written bulk loader would.
 *
 * usage: bulk_insert SOURCE TARGET [KEY]
 *
 * SOURCE is DB/ZYDB.dat of a folder filled by `kelvane-cli demo`; TARGET must
 * not exist. The rows are read into memory first and are not timed; the time
 * printed covers creating the file, the tables, every insert, the indexes and
 * the commit. The demo's own order is kept: the indexes of the loan tables are
 * built after their rows, the others exist while rows go in.
 */
#include <sqlcipher/sqlite3.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static const char* const kDefaultKey = "pwvx26193517";
/* The tables the demo fills with their indexes dropped. */
static const char* const kLateIndexTables[] = {"TDKMain", "TDKYDDetail", "TDKJKDBRInfo",
                                                 "TRZDetail"};

/* A growing byte buffer holding rows as tagged values. */
typedef struct {
    unsigned char* data;
    size_t size;
    size_t capacity;
} Buffer;

static void put(Buffer* b, const void* bytes, size_t n) {
    if (b->size + n > b->capacity) {
        size_t capacity = b->capacity ? b->capacity : 1 << 20;
        while (capacity < b->size + n)
            capacity *= 2;
        b->data = realloc(b->data, capacity);
        if (!b->data) {
            fputs("out of memory\n", stderr);
            exit(1);
        }
        b->capacity = capacity;
    }
    memcpy(b->data + b->size, bytes, n);
    b->size += n;
}

typedef struct {
    char* name;
    char* createSql;
    int columns;
    int rows;
    Buffer values;
} Table;

typedef struct {
    char* tableName;
    char* createSql;
} Index;

static char* copyText(const unsigned char* text) {
    const size_t n = strlen((const char*)text) + 1;
    char* copy = malloc(n);
    memcpy(copy, text, n);
    return copy;
}

static int fail(sqlite3* db, const char* what) {
    fprintf(stderr, "%s: %s\n", what, db ? sqlite3_errmsg(db) : "no database");
    return 1;
}

static int execute(sqlite3* db, const char* sql) {
    char* message = NULL;
    if (sqlite3_exec(db, sql, NULL, NULL, &message) != SQLITE_OK) {
        fprintf(stderr, "%s: %s\n", sql, message ? message : "failed");
        sqlite3_free(message);
        return 0;
    }
    return 1;
}

static sqlite3* openEncrypted(const char* path, const char* key, int create) {
    sqlite3* db = NULL;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(path, &db, flags, NULL) != SQLITE_OK ||
        sqlite3_key(db, key, (int)strlen(key)) != SQLITE_OK ||
        !execute(db, "SELECT count(*) FROM sqlite_master")) {
        fail(db, path);
        sqlite3_close_v2(db);
        return NULL;
    }
    /* The settings the program's data store opens every file with. */
    execute(db, "PRAGMA foreign_keys=OFF");
    execute(db, "PRAGMA cache_size=-262144");
    return db;
}

static int isLateIndexTable(const char* table) {
    for (size_t i = 0; i < sizeof kLateIndexTables / sizeof *kLateIndexTables; ++i)
        if (strcmp(table, kLateIndexTables[i]) == 0)
            return 1;
    return 0;
}

/* Reads every row of a table as tagged values: type byte, then an int64, a
 * double, or a length and that many bytes of text. */
static int readRows(sqlite3* db, Table* t) {
    char sql[256];
    snprintf(sql, sizeof sql, "SELECT * FROM \"%s\" ORDER BY rowid", t->name);
    sqlite3_stmt* st = NULL;
    if (sqlite3_prepare_v2(db, sql, -1, &st, NULL) != SQLITE_OK)
        return fail(db, sql);
    t->columns = sqlite3_column_count(st);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        for (int c = 0; c < t->columns; ++c) {
            const unsigned char type = (unsigned char)sqlite3_column_type(st, c);
            put(&t->values, &type, 1);
            if (type == SQLITE_INTEGER) {
                const int64_t v = sqlite3_column_int64(st, c);
                put(&t->values, &v, sizeof v);
            } else if (type == SQLITE_FLOAT) {
                const double v = sqlite3_column_double(st, c);
                put(&t->values, &v, sizeof v);
            } else if (type != SQLITE_NULL) {
                const void* text = type == SQLITE_BLOB ? sqlite3_column_blob(st, c)
                                                       : (const void*)sqlite3_column_text(st, c);
                const int32_t n = sqlite3_column_bytes(st, c);
                put(&t->values, &n, sizeof n);
                put(&t->values, text, (size_t)n);
            }
        }
        ++t->rows;
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? 0 : fail(db, sql);
}

static int insertRows(sqlite3* db, const Table* t) {
    if (t->rows == 0)
        return 0;
    /* INSERT INTO "T" VALUES (?,?,...): the same rows, IDs included. */
    size_t length = strlen(t->name) + 32 + 2 * (size_t)t->columns;
    char* sql = malloc(length);
    int n = snprintf(sql, length, "INSERT INTO \"%s\" VALUES (", t->name);
    for (int c = 0; c < t->columns; ++c)
        n += snprintf(sql + n, length - (size_t)n, c == 0 ? "?" : ",?");
    snprintf(sql + n, length - (size_t)n, ")");
    sqlite3_stmt* st = NULL;
    if (sqlite3_prepare_v2(db, sql, -1, &st, NULL) != SQLITE_OK) {
        free(sql);
        return fail(db, "prepare insert");
    }
    free(sql);
    const unsigned char* p = t->values.data;
    for (int r = 0; r < t->rows; ++r) {
        for (int c = 1; c <= t->columns; ++c) {
            const unsigned char type = *p++;
            if (type == SQLITE_INTEGER) {
                int64_t v;
                memcpy(&v, p, sizeof v);
                p += sizeof v;
                sqlite3_bind_int64(st, c, v);
            } else if (type == SQLITE_FLOAT) {
                double v;
                memcpy(&v, p, sizeof v);
                p += sizeof v;
                sqlite3_bind_double(st, c, v);
            } else if (type == SQLITE_NULL) {
                sqlite3_bind_null(st, c);
            } else {
                int32_t size;
                memcpy(&size, p, sizeof size);
                p += sizeof size;
                if (type == SQLITE_BLOB)
                    sqlite3_bind_blob(st, c, p, size, SQLITE_STATIC);
                else
                    sqlite3_bind_text(st, c, (const char*)p, size, SQLITE_STATIC);
                p += size;
            }
        }
        if (sqlite3_step(st) != SQLITE_DONE) {
            sqlite3_finalize(st);
            return fail(db, t->name);
        }
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    return 0;
}

static double seconds(clockid_t clock) {
    struct timespec ts;
    clock_gettime(clock, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec / 1e9;
}

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        fputs("usage: bulk_insert SOURCE TARGET [KEY]\n", stderr);
        return 2;
    }
    const char* key = argc == 4 ? argv[3] : kDefaultKey;
    sqlite3* source = openEncrypted(argv[1], key, 0);
    if (!source)
        return 1;

    Table tables[256];
    Index indexes[512];
    int tableCount = 0;
    int indexCount = 0;
    sqlite3_stmt* schema = NULL;
    if (sqlite3_prepare_v2(source,
                           "SELECT type, name, tbl_name, sql FROM sqlite_master WHERE sql IS NOT "
                           "NULL AND name NOT LIKE 'sqlite_%' ORDER BY rowid",
                           -1, &schema, NULL) != SQLITE_OK)
        return fail(source, "schema");
    while (sqlite3_step(schema) == SQLITE_ROW) {
        const char* type = (const char*)sqlite3_column_text(schema, 0);
        if (strcmp(type, "table") == 0 && tableCount < 256) {
            Table* t = &tables[tableCount++];
            memset(t, 0, sizeof *t);
            t->name = copyText(sqlite3_column_text(schema, 1));
            t->createSql = copyText(sqlite3_column_text(schema, 3));
        } else if (strcmp(type, "index") == 0 && indexCount < 512) {
            indexes[indexCount].tableName = copyText(sqlite3_column_text(schema, 2));
            indexes[indexCount].createSql = copyText(sqlite3_column_text(schema, 3));
            ++indexCount;
        }
    }
    sqlite3_finalize(schema);
    long rows = 0;
    for (int i = 0; i < tableCount; ++i) {
        if (readRows(source, &tables[i]))
            return 1;
        rows += tables[i].rows;
    }
    sqlite3_close_v2(source);

    const double wallStart = seconds(CLOCK_MONOTONIC);
    const double cpuStart = seconds(CLOCK_PROCESS_CPUTIME_ID);
    sqlite3* target = openEncrypted(argv[2], key, 1);
    if (!target)
        return 1;
    /* The demo keeps one big transaction's pages in memory. */
    if (!execute(target, "PRAGMA cache_size=-524288") || !execute(target, "BEGIN IMMEDIATE"))
        return 1;
    for (int i = 0; i < tableCount; ++i)
        if (!execute(target, tables[i].createSql))
            return 1;
    for (int i = 0; i < indexCount; ++i)
        if (!isLateIndexTable(indexes[i].tableName) && !execute(target, indexes[i].createSql))
            return 1;
    for (int i = 0; i < tableCount; ++i)
        if (insertRows(target, &tables[i]))
            return 1;
    for (int i = 0; i < indexCount; ++i)
        if (isLateIndexTable(indexes[i].tableName) && !execute(target, indexes[i].createSql))
            return 1;
    if (!execute(target, "COMMIT"))
        return 1;
    sqlite3_close_v2(target);
    const double wall = seconds(CLOCK_MONOTONIC) - wallStart;
    const double cpu = seconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;

    printf("%ld rows in %d tables, %d indexes: %.2f s wall, %.2f s cpu\n", rows, tableCount,
           indexCount, wall, cpu);
    for (int i = 0; i < tableCount; ++i) {
        free(tables[i].name);
        free(tables[i].createSql);
        free(tables[i].values.data);
    }
    for (int i = 0; i < indexCount; ++i) {
        free(indexes[i].tableName);
        free(indexes[i].createSql);
    }
    return 0;
}
