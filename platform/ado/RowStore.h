#pragma once
// The recordset's client buffer. Rows arrive a block at a time; each block becomes one chunk
// that holds, per column, its values' bytes in one exact-size array and each value's end
// offset with the top bit standing for NULL. A million rows cost their bytes plus four per
// cell, and growing never copies what was already read.
#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <optional>
#include <vector>

namespace ado::detail {

using Cell = std::optional<QByteArray>;  // nullopt is NULL

class RowStore {
public:
    static constexpr quint32 NullBit = 0x80000000u;

    void reset(size_t columns) { m_columns = columns; m_chunks.clear(); m_first.clear(); m_rows = 0; }
    size_t columns() const { return m_columns; }
    size_t rows() const { return m_rows; }

    // Builds one chunk: `width` per column of its next cells; add cells column by column.
    class ChunkBuilder {
    public:
        ChunkBuilder(RowStore& s, size_t rows);
        void reserve(size_t column, size_t bytes) { m_chunk.cols[column].bytes.reserve(bytes); }
        void add(size_t column, const char* p, size_t n);
        void addNull(size_t column);
        void commit();
    private:
        RowStore& m_store;
        size_t m_rows;
        struct ColChunk { std::vector<char> bytes; std::vector<quint32> ends; };
        struct Chunk { std::vector<ColChunk> cols; };
        Chunk m_chunk;
        friend class RowStore;
    };

    bool isNull(size_t row, size_t col) const;
    Cell cell(size_t row, size_t col) const;
    // The value's bytes where they are kept (empty for NULL), valid until the store changes.
    QByteArrayView view(size_t row, size_t col) const;
    size_t size(size_t row, size_t col) const;
    // Appends one row (AddNew).
    void appendRow(const std::vector<Cell>& values);

private:
    using Chunk = ChunkBuilder::Chunk;
    std::pair<const Chunk*, size_t> locate(size_t row) const;
    size_t m_columns = 0;
    size_t m_rows = 0;
    std::vector<Chunk> m_chunks;
    std::vector<size_t> m_first;   // first row of each chunk
};

} // namespace ado::detail
