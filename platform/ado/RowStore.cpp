/*
 * Keeps rows in chunks and reads single cells back. A ChunkBuilder gathers a block and commit
 * moves it into the store; readers ask locate for the chunk and local row, then cut the value out
 * between two neighbouring end offsets. Each column needs exactly one add or addNull per row
 * before commit, since a cell is found by position alone.
 */
#include "RowStore.h"
#include <algorithm>

namespace ado::detail {

RowStore::ChunkBuilder::ChunkBuilder(RowStore& s, size_t rows) : m_store(s), m_rows(rows) {
    m_chunk.cols.resize(s.m_columns);
    for (auto& c : m_chunk.cols) c.ends.reserve(rows);
}

void RowStore::ChunkBuilder::add(size_t column, const char* p, size_t n) {
    auto& c = m_chunk.cols[column];
    c.bytes.insert(c.bytes.end(), p, p + n);
    c.ends.push_back(quint32(c.bytes.size()));
}

void RowStore::ChunkBuilder::addNull(size_t column) {
    auto& c = m_chunk.cols[column];
    // A NULL adds no bytes but repeats the previous end, so the next value knows its start: "ab",
    // NULL, "c" give 2, 2 with NullBit, 3.
    c.ends.push_back(quint32(c.bytes.size()) | NullBit);
}

void RowStore::ChunkBuilder::commit() {
    if (m_rows == 0) return;
    for (auto& c : m_chunk.cols) c.bytes.shrink_to_fit();
    m_store.m_first.push_back(m_store.m_rows);
    m_store.m_rows += m_rows;
    m_store.m_chunks.push_back(std::move(m_chunk));
}

std::pair<const RowStore::Chunk*, size_t> RowStore::locate(size_t row) const {
    const auto it = std::upper_bound(m_first.begin(), m_first.end(), row);
    // With chunks starting at 0 and 100, row 99 is in chunk 0 and row 100 is local row 0 of chunk
    // 1. The row must be below rows().
    const size_t k = size_t(it - m_first.begin()) - 1;
    return {&m_chunks[k], row - m_first[k]};
}

bool RowStore::isNull(size_t row, size_t col) const {
    const auto [chunk, local] = locate(row);
    return chunk->cols[col].ends[local] & NullBit;
}

size_t RowStore::size(size_t row, size_t col) const {
    const auto [chunk, local] = locate(row);
    const auto& e = chunk->cols[col].ends;
    const quint32 b = local ? (e[local - 1] & ~NullBit) : 0;
    return (e[local] & ~NullBit) - b;
}

Cell RowStore::cell(size_t row, size_t col) const {
    const auto [chunk, local] = locate(row);
    const auto& c = chunk->cols[col];
    if (c.ends[local] & NullBit) return std::nullopt;
    const quint32 b = local ? (c.ends[local - 1] & ~NullBit) : 0;
    const quint32 e = c.ends[local] & ~NullBit;
    return QByteArray(c.bytes.data() + b, qsizetype(e - b));
}

QByteArrayView RowStore::view(size_t row, size_t col) const {
    const auto [chunk, local] = locate(row);
    const auto& c = chunk->cols[col];
    if (c.ends[local] & NullBit) return {};
    const quint32 b = local ? (c.ends[local - 1] & ~NullBit) : 0;
    const quint32 e = c.ends[local] & ~NullBit;
    return QByteArrayView(c.bytes.data() + b, qsizetype(e - b));
}

void RowStore::appendRow(const std::vector<Cell>& values) {
    ChunkBuilder b(*this, 1);
    for (size_t c = 0; c < m_columns; ++c) {
        // Columns a short row does not reach become NULL; values beyond m_columns are ignored.
        if (c < values.size() && values[c]) b.add(c, values[c]->constData(), size_t(values[c]->size()));
        else b.addNull(c);
    }
    b.commit();
}

} // namespace ado::detail
