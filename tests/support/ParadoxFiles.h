#pragma once
// Paradox tables made by pxlib itself, for the tests that read them (the engine's back end, the
// import window).

#include "dao/foreign/ParadoxLibrary.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstring>
#include <vector>

namespace test {

// A value for pxlib: Null, a whole number, a number, or bytes.
struct Px {
    enum Kind { Null, Long, Double, Bytes } kind = Null;
    long l = 0;
    double d = 0;
    QByteArray s;
    static Px null() { return {}; }
    static Px whole(long v) { return {Long, v, 0, {}}; }
    static Px number(double v) { return {Double, 0, v, {}}; }
    static Px bytes(const QByteArray& v) { return {Bytes, 0, 0, v}; }
};

struct PxField {
    const char* name;
    int type;
    int length;
};

// A Paradox table made by pxlib itself, with a .mb file when blobs is true.
inline void makeTable(const QString& path, const std::vector<PxField>& fields, const std::vector<std::vector<Px>>& rows, int codePage,
               const QString& blobPath = {}) {
    dao::foreign::detail::ParadoxHandle h;
    pxdoc_t* px = h.doc;
    auto* f = static_cast<pxfield_t*>(px->malloc(px, sizeof(pxfield_t) * fields.size(), "fields"));
    for (size_t i = 0; i < fields.size(); ++i) {
        f[i].px_fname = PX_strdup(px, fields[i].name);
        f[i].px_ftype = static_cast<char>(fields[i].type);
        f[i].px_flen = fields[i].length;
        f[i].px_fdc = 0;
    }
    ASSERT_EQ(PX_create_file(px, f, static_cast<int>(fields.size()), QFile::encodeName(path).constData(), pxfFileTypNonIndexDB), 0);
    h.opened = true;
    PX_set_value(px, "codepage", static_cast<float>(codePage));
    if (!blobPath.isEmpty()) {
        ASSERT_EQ(PX_set_blob_file(px, QFile::encodeName(blobPath).constData()), 0);
    }
    for (auto row : rows) {
        std::vector<pxval_t> vals(fields.size());
        std::vector<pxval_t*> ptrs(fields.size());
        for (size_t i = 0; i < fields.size(); ++i) {
            std::memset(&vals[i], 0, sizeof(pxval_t));
            ptrs[i] = &vals[i];
            vals[i].type = fields[i].type;
            Px& v = row[i];
            switch (v.kind) {
            case Px::Null: vals[i].isnull = 1; break;
            case Px::Long: vals[i].value.lval = v.l; break;
            case Px::Double: vals[i].value.dval = v.d; break;
            case Px::Bytes:
                vals[i].value.str.val = v.s.data();
                vals[i].value.str.len = static_cast<int>(v.s.size());
                break;
            }
        }
        ASSERT_GE(PX_insert_record(px, ptrs.data()), 0);
    }
}

}  // namespace test
