// nativeplugin/SqliteDatabase.cpp - SQLite calls with their results checked

#include "nativeplugin/SqliteDatabase.h"

#include <sqlite3.h>

namespace nativeplugin {

namespace {

// Throws for a result that is not OK, with the connection's message.
void Check(sqlite3* db, int result, const char* what) {
    if (result == SQLITE_OK) return;
    const char* message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(result);
    throw SqliteError(result, std::string(what) + ": " + (message != nullptr ? message : "unknown error"));
}

}  // namespace

// ---- Errors -------------------------------------------------------------------------------------

SqliteError::SqliteError(int code, const std::string& message) : runtime::IOError(message), code(code & 0xff) {}

// A file that is damaged or no database at all.
bool SqliteError::IsCorruption() const { return code == SQLITE_CORRUPT || code == SQLITE_NOTADB; }

// ---- Statements ---------------------------------------------------------------------------------

// Prepares one statement.
SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db(db), statement(nullptr) {
    Check(db, sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement, nullptr), "prepare");
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement); }

// Binds an integer.
SqliteStatement& SqliteStatement::Bind(int index, int64_t value) {
    Check(db, sqlite3_bind_int64(statement, index, value), "bind");
    return *this;
}

// Binds a text, copied by SQLite.
SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
    Check(db, sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8), "bind");
    return *this;
}

// Binds bytes, copied by SQLite.
SqliteStatement& SqliteStatement::BindBlob(int index, std::string_view bytes) {
    Check(db, sqlite3_bind_blob64(statement, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT), "bind");
    return *this;
}

// One step; a row or the end.
bool SqliteStatement::Step() {
    const int result = sqlite3_step(statement);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    Check(db, result, "step");
    return false;
}

// Steps until the end.
void SqliteStatement::Run() {
    while (Step()) {
    }
}

// An integer column.
int64_t SqliteStatement::Int(int column) const { return sqlite3_column_int64(statement, column); }

// Text or bytes of a column.
std::string SqliteStatement::Text(int column) const {
    const void* bytes = sqlite3_column_blob(statement, column);
    const int size = sqlite3_column_bytes(statement, column);
    return bytes != nullptr ? std::string(static_cast<const char*>(bytes), static_cast<size_t>(size)) : std::string();
}

// Whether a column is null.
bool SqliteStatement::IsNull(int column) const { return sqlite3_column_type(statement, column) == SQLITE_NULL; }

// ---- Connection ---------------------------------------------------------------------------------

SqliteDatabase::~SqliteDatabase() { Close(); }

// Opens read-write, creating the file; the connection is used by one thread at a time.
void SqliteDatabase::Open(const std::filesystem::path& file) {
    Close();
    sqlite3* opened = nullptr;
    const int result = sqlite3_open_v2(file.c_str(), &opened,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (result != SQLITE_OK) {
        const std::string message = opened != nullptr ? sqlite3_errmsg(opened) : sqlite3_errstr(result);
        sqlite3_close(opened);
        throw SqliteError(result, "open " + file.string() + ": " + message);
    }
    db = opened;
    sqlite3_extended_result_codes(db, 0);
}

// Closes the connection; statements must be gone.
void SqliteDatabase::Close() {
    if (db == nullptr) return;
    sqlite3_close_v2(db);
    db = nullptr;
}

// Runs fixed statements.
void SqliteDatabase::Execute(std::string_view sql) {
    char* message = nullptr;
    const std::string text(sql);
    const int result = sqlite3_exec(db, text.c_str(), nullptr, nullptr, &message);
    if (result != SQLITE_OK) {
        const std::string what = message != nullptr ? message : sqlite3_errstr(result);
        sqlite3_free(message);
        throw SqliteError(result, "execute: " + what);
    }
}

// The first value of a fixed query.
std::optional<std::string> SqliteDatabase::QueryText(std::string_view sql) {
    SqliteStatement statement(db, sql);
    if (!statement.Step() || statement.IsNull(0)) return std::nullopt;
    return statement.Text(0);
}

// How long to wait for another connection's lock.
void SqliteDatabase::SetBusyTimeout(int milliseconds) { sqlite3_busy_timeout(db, milliseconds); }

// ---- Transactions -------------------------------------------------------------------------------

// Takes the write lock at once, so two writers wait for each other instead of deadlocking.
SqliteTransaction::SqliteTransaction(SqliteDatabase& database) : database(database) {
    database.Execute("BEGIN IMMEDIATE");
}

// Rolls back a transaction that was not committed.
SqliteTransaction::~SqliteTransaction() {
    if (finished) return;
    try {
        database.Execute("ROLLBACK");
    } catch (const SqliteError&) {
        // the transaction is already gone with the failure that ended it
    }
}

// Makes the changes durable and visible.
void SqliteTransaction::Commit() {
    database.Execute("COMMIT");
    finished = true;
}

}  // namespace nativeplugin
