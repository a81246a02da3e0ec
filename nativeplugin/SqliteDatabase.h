// nativeplugin/SqliteDatabase.h - one SQLite connection with prepared statements and bound values
//
// Text of statements is fixed in the code; every value from outside goes in through Bind, so
// nothing a player or a game sends can change what a statement does. Failures are
// SqliteError carrying SQLite's result code and message; IsCorruption() tells a damaged file
// (not a database, or a corrupt one) from other failures. A connection is used by one thread
// at a time: its owner locks around it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/Errors.h"

struct sqlite3;
struct sqlite3_stmt;

namespace nativeplugin {

class SqliteError : public runtime::IOError {
public:
    SqliteError(int code, const std::string& message);
    int Code() const { return code; }                  // SQLite's primary result code
    bool IsCorruption() const;                         // SQLITE_CORRUPT or SQLITE_NOTADB

private:
    int code;
};

class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, std::string_view sql);   // prepares; SqliteError when it cannot
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Binds the parameter ?index (from 1).
    SqliteStatement& Bind(int index, int64_t value);
    SqliteStatement& Bind(int index, std::string_view text);
    SqliteStatement& BindBlob(int index, std::string_view bytes);
    // Runs one step: true while a row is ready, false when done.
    bool Step();
    // Runs to the end (statements without rows).
    void Run();
    // The column of the current row (from 0).
    int64_t Int(int column) const;
    std::string Text(int column) const;
    bool IsNull(int column) const;

private:
    sqlite3* db;                 // the connection
    sqlite3_stmt* statement;     // the prepared statement
};

class SqliteDatabase {
public:
    SqliteDatabase() = default;                              // closed
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Opens (creating) the file; SqliteError when it cannot.
    void Open(const std::filesystem::path& file);
    void Close();
    bool IsOpen() const { return db != nullptr; }

    // Runs statements without parameters (schema, pragmas).
    void Execute(std::string_view sql);
    // A statement to bind and step.
    SqliteStatement Prepare(std::string_view sql) const { return SqliteStatement(db, sql); }
    // The first column of the first row of a statement without parameters.
    std::optional<std::string> QueryText(std::string_view sql);
    // Waits up to this long for another connection's lock before failing busy.
    void SetBusyTimeout(int milliseconds);
    sqlite3* Handle() const { return db; }

private:
    sqlite3* db = nullptr;       // null when closed
};

// Runs a write transaction (BEGIN IMMEDIATE): commits when the body returns, rolls back when it
// throws.
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteDatabase& database);
    ~SqliteTransaction();                                    // rolls back unless committed
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;
    void Commit();

private:
    SqliteDatabase& database;
    bool finished = false;       // committed or rolled back
};

}  // namespace nativeplugin
