/*
 * Wraps one SQLite prepared statement: Adopt takes a prepared handle, the Bind calls reset it and
 * set parameters, Next steps through the rows, and the column readers read the current row. The
 * handle is finalised on destruction, on a move over it and on Adopt. m_ended and m_endStep keep
 * the last step's outcome, so stepping past the end never reruns the query.
 */
#include "db/CDbStatement.h"

#include "util/TextHelpers.h"

#include <sqlite3.h>

#include <utility>

CDbStatement::~CDbStatement() {
    Finalize();
}

CDbStatement::CDbStatement(CDbStatement&& other) noexcept
    : m_stmt(std::exchange(other.m_stmt, nullptr)), m_texts(std::move(other.m_texts)),
      m_ended(other.m_ended),
      m_endStep(other.m_endStep) {}

CDbStatement& CDbStatement::operator=(CDbStatement&& other) noexcept {
    if (this != &other) {
        // Finalises the statement held so far; without this that handle would be dropped without
        // ever being finalised.
        Finalize();
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_texts = std::move(other.m_texts);
        m_ended = other.m_ended;
        m_endStep = other.m_endStep;
    }
    return *this;
}

void CDbStatement::Finalize() {
    if (m_stmt) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
    // Freed only after finalising, as the library reads these statically bound buffers for as long
    // as the statement lives.
    m_texts.clear();
    m_ended = false;
}

void CDbStatement::Adopt(sqlite3_stmt* stmt) {
    Finalize();
    m_stmt = stmt;
}

CDbStatement::Step CDbStatement::Next() {
    if (!m_stmt)
        return Step::Error;
    // Stepping the reset statement again would rerun the query from its first row, so the kept
    // outcome is repeated instead.
    if (m_ended)
        return m_endStep;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return Step::Row;
    sqlite3_reset(m_stmt);
    m_ended = true;
    m_endStep = rc == SQLITE_DONE ? Step::Done : Step::Error;
    return m_endStep;
}

void CDbStatement::Reset() {
    if (m_stmt)
        sqlite3_reset(m_stmt);
    m_ended = false;
}

bool CDbStatement::BindInt64(int index, qint64 value) {
    // The library refuses bindings on a statement that was stepped and not reset, hence the reset
    // first.
    Reset();
    return m_stmt && sqlite3_bind_int64(m_stmt, index, value) == SQLITE_OK;
}

bool CDbStatement::BindNull(int index) {
    Reset();
    return m_stmt && sqlite3_bind_null(m_stmt, index) == SQLITE_OK;
}

bool CDbStatement::BindText(int index, const QString& text) {
    if (text.isEmpty())
        return BindNull(index);
    Reset();
    if (!m_stmt || index < 1)
        return false;
    if (m_texts.size() < size_t(index))
        m_texts.resize(size_t(index));
    // Shrinking a byte array keeps its capacity: the buffer grows to the largest text bound here
    // and is then reused. The library reads the bytes in place until the parameter is bound anew.
    QByteArray& bytes = m_texts[size_t(index) - 1];
    // Each UTF-16 unit takes at most three UTF-8 bytes (a surrogate pair, two units, takes four),
    // so this size always fits; the pointer EncodeUtf8 returns marks the end of the encoded bytes.
    bytes.resize(text.size() * 3);
    const qsizetype size = EncodeUtf8(text, bytes.data()) - bytes.constData();
    return sqlite3_bind_text64(m_stmt, index, bytes.constData(), sqlite3_uint64(size),
                               SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK;
}

bool CDbStatement::BindAscii(int index, const char* text, int size) {
    Reset();
    return m_stmt && sqlite3_bind_text(m_stmt, index, text, size, SQLITE_TRANSIENT) == SQLITE_OK;
}

int CDbStatement::ColumnCount() const {
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

const char* CDbStatement::ColumnName(int column) const {
    const char* name = m_stmt ? sqlite3_column_name(m_stmt, column) : nullptr;
    return name ? name : "";
}

bool CDbStatement::IsNull(int column) const {
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

QString CDbStatement::Text(int column) const {
    const char* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    if (!bytes)
        return QString();
    // Plain ASCII up to the end or the first zero byte, the usual case, reads the same through
    // the lenient decoder; it is taken over directly.
    const int size = sqlite3_column_bytes(m_stmt, column);
    int ascii = 0;
    // Counts leading bytes from 1 to 0x7F: the unsigned subtraction turns a zero byte into a huge
    // value and 0x80 into 0x7F, and either ends the scan.
    while (ascii < size && static_cast<unsigned char>(bytes[ascii]) - 1u < 0x7Fu)
        ++ascii;
    if (ascii == size || bytes[ascii] == 0)
        return ascii == 0 ? QString() : QString::fromLatin1(bytes, ascii);
    return FromUtf8(bytes);
}

qint64 CDbStatement::Int64(int column) const {
    return sqlite3_column_int64(m_stmt, column);
}

double CDbStatement::Double(int column) const {
    return sqlite3_column_double(m_stmt, column);
}
