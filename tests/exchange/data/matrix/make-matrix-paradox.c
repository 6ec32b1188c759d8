/* Makes matrix.db, the Paradox file of the import matrix, with pxlib's own writer: the rows of
 * make-matrix.py (which runs this and writes matrix.db.expected), in Windows-1252, so the texts
 * beyond the Basic Multilingual Plane are left out. Whole numbers go into a Number field (a
 * double, as Paradox has no wider integer: 2^53+1 is held as 2^53), dates into a Date field, truth
 * values into Logical fields.
 *
 *   cc make-matrix-paradox.c $(pkg-config --cflags --libs pxlib) -o /tmp/make-matrix-paradox && /tmp/make-matrix-paradox
 */
#include <paradox.h>

#include <stdio.h>
#include <string.h>

enum { NONE, TEXT, DAY, TRUTH, WHOLE, FRACTION };

struct Row {
    const char* label;
    int kind;
    const char* text;
    int year, month, day;
    int truth;
    double number;
};

static const struct Row rows[] = {
    {"text fits", NONE},
    {"text cut", NONE},
    {"date 1066", DAY, 0, 1066, 10, 14},
    {"date 1752", DAY, 0, 1752, 9, 14},
    {"date 1851", DAY, 0, 1851, 3, 30},
    {"date 1899", DAY, 0, 1899, 12, 31},
    {"date 1900", DAY, 0, 1900, 3, 1},
    {"yes", TRUTH, 0, 0, 0, 0, 1},
    {"no", TRUTH, 0, 0, 0, 0, 0},
    {"2^31", WHOLE, 0, 0, 0, 0, 0, 2147483648.0},
    {"2^32", WHOLE, 0, 0, 0, 0, 0, 4294967296.0},
    {"2^53+1", WHOLE, 0, 0, 0, 0, 0, 9007199254740993.0},
    {"fraction", FRACTION, 0, 0, 0, 0, 0, 2.5},
    {"tenth", FRACTION, 0, 0, 0, 0, 0, 0.1},
    {"empty", NONE},
};

/* Days from 1 January of year 1 as Paradox counts them (day 1 is that day), Gregorian. */
static long paradoxDay(int y, int m, int d) {
    int a = (14 - m) / 12, yy = y + 4800 - a, mm = m + 12 * a - 3;
    long jdn = d + (153 * mm + 2) / 5 + 365L * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
    return jdn - 1721425;
}

static void set(pxdoc_t* px, pxfield_t* f, const char* name, char type, int length) {
    f->px_fname = PX_strdup(px, name);
    f->px_ftype = type;
    f->px_flen = length;
    f->px_fdc = 0;
}

int main(void) {
    enum { FIELDS = 7 };
    pxdoc_t* px = PX_new();
    pxfield_t* fields = (pxfield_t*)px->malloc(px, FIELDS * sizeof(pxfield_t), "fields");
    set(px, &fields[0], "Forename", pxfAlpha, 30);
    set(px, &fields[1], "Familyref", pxfAlpha, 60);
    set(px, &fields[2], "Dateseen", pxfDate, 4);
    set(px, &fields[3], "Read", pxfLogical, 1);
    set(px, &fields[4], "Religion", pxfLogical, 1);
    set(px, &fields[5], "Generalinfo", pxfNumber, 8);
    set(px, &fields[6], "Occupation", pxfNumber, 8);
    if (PX_create_file(px, fields, FIELDS, "matrix.db", pxfFileTypNonIndexDB) < 0) return 1;
    PX_set_value(px, "codepage", 1252);
    PX_set_parameter(px, "tablename", "matrix");
    for (size_t r = 0; r < sizeof rows / sizeof rows[0]; ++r) {
        pxval_t values[FIELDS];
        pxval_t* pointers[FIELDS];
        memset(values, 0, sizeof values);
        for (int i = 0; i < FIELDS; ++i) {
            pointers[i] = &values[i];
            values[i].isnull = 1;
            values[i].type = fields[i].px_ftype;
        }
        values[0].isnull = 0;
        values[0].value.str.val = (char*)rows[r].label;
        values[0].value.str.len = (int)strlen(rows[r].label);
        switch (rows[r].kind) {
        case DAY:
            values[2].isnull = 0;
            values[2].value.lval = paradoxDay(rows[r].year, rows[r].month, rows[r].day);
            break;
        case TRUTH:
            values[3].isnull = values[4].isnull = 0;
            values[3].value.lval = values[4].value.lval = rows[r].truth;
            break;
        case WHOLE:
            values[5].isnull = 0;
            values[5].value.dval = rows[r].number;
            break;
        case FRACTION:
            values[6].isnull = 0;
            values[6].value.dval = rows[r].number;
            break;
        default: break;
        }
        if (PX_insert_record(px, pointers) < 0) return 2;
    }
    PX_close(px);
    PX_delete(px);
    return 0;
}
