#pragma once
// A small SQLite wrapper. Every value goes in through bound parameters, never into SQL text.
#include <sqlite3.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace service {

struct DbError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Stmt {
 public:
  Stmt(sqlite3* db, std::string_view sql);
  ~Stmt();
  Stmt(Stmt&& o) noexcept : db_(o.db_), st_(std::exchange(o.st_, nullptr)) {}
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;

  Stmt& bind(int i, int64_t v);
  Stmt& bind(int i, double v);
  Stmt& bind(int i, std::string_view v);
  template <typename T>
  requires std::is_integral_v<T> Stmt& bind(int i, T v) { return bind(i, static_cast<int64_t>(v)); }
  Stmt& bind(int i, const char* v) { return bind(i, std::string_view(v)); }
  Stmt& bind(int i, const std::string& v) { return bind(i, std::string_view(v)); }

  template <typename... A>
  Stmt& bindAll(const A&... args) {
    int i = 1;
    (bind(i++, args), ...);
    return *this;
  }

  // Steps once: true while a row is there.
  bool next();
  // Runs to the end (for writes).
  void run();

  int64_t integer(int col) const { return sqlite3_column_int64(st_, col); }
  double real(int col) const { return sqlite3_column_double(st_, col); }
  std::string text(int col) const;
  bool isNull(int col) const { return sqlite3_column_type(st_, col) == SQLITE_NULL; }

 private:
  sqlite3* db_;
  sqlite3_stmt* st_ = nullptr;
};

class Db {
 public:
  explicit Db(const std::string& path);
  ~Db();
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;

  // Plain SQL without values (schema).
  void exec(const std::string& sql);

  template <typename... A>
  Stmt query(std::string_view sql, const A&... args) {
    Stmt s(db_, sql);
    s.bindAll(args...);
    return s;
  }
  template <typename... A>
  void run(std::string_view sql, const A&... args) {
    query(sql, args...).run();
  }
  // First column of the first row, or `fallback` when there is none.
  template <typename... A>
  int64_t scalar(int64_t fallback, std::string_view sql, const A&... args) {
    Stmt s = query(sql, args...);
    return s.next() && !s.isNull(0) ? s.integer(0) : fallback;
  }

  int64_t lastInsertId() const { return sqlite3_last_insert_rowid(db_); }
  int changes() const { return sqlite3_changes(db_); }

  // Runs `fn` in one transaction; an exception rolls it back.
  template <typename F>
  void transaction(F&& fn) {
    exec("BEGIN IMMEDIATE");
    try {
      fn();
    } catch (...) {
      exec("ROLLBACK");
      throw;
    }
    exec("COMMIT");
  }

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace service
