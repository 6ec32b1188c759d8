/* Makes census.db, the Paradox sample of the import tests, with pxlib's own writer (the library the
 * Paradox tools of the distribution are built on), and census.db.expected beside it: the rows of the
 * census samples that make-samples.py makes for the other kinds, in Windows-1252 (code page 1252 in
 * the header), with a number of years and a date field.
 *
 * The sample is committed; to make it again:
 *   cc make-paradox.c $(pkg-config --cflags --libs pxlib) -o /tmp/make-paradox && /tmp/make-paradox
 */
#include <paradox.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

struct Row {
    const char* surname;   /* Windows-1252 */
    const char* forename;
    int age;               /* -1: none */
    const char* place;
    int year, month, day;  /* 0: none */
};

static const struct Row rows[] = {
    {"\xd3 Briain", "zo\xeb", 34, "Cork", 2019, 4, 3},
    {"O'Brien", "se\xe1n", 40, "Li\xe8ge", 2021, 3, 30},
    {"M\xfcller", "j\xfcrgen", -1, "K\xf6ln", 0, 0, 0},
};

/* Days from 1 January of year 1 as Paradox counts them (day 1 is that day). */
static long paradoxDay(int y, int m, int d) {
    /* The Julian day number of the Gregorian date, less that of 31 December of year 0. */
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
    pxdoc_t* px = PX_new();
    pxfield_t* fields = (pxfield_t*)px->malloc(px, 5 * sizeof(pxfield_t), "fields");
    set(px, &fields[0], "Surname", pxfAlpha, 30);
    set(px, &fields[1], "Forename", pxfAlpha, 30);
    set(px, &fields[2], "Ageformale", pxfShort, 2);
    set(px, &fields[3], "Whereborn", pxfAlpha, 30);
    set(px, &fields[4], "Dateseen", pxfDate, 4);
    if (PX_create_file(px, fields, 5, "census.db", pxfFileTypNonIndexDB) < 0) return 1;
    PX_set_value(px, "codepage", 1252);
    PX_set_parameter(px, "tablename", "census");
    for (size_t r = 0; r < sizeof rows / sizeof rows[0]; ++r) {
        pxval_t values[5];
        pxval_t* pointers[5];
        memset(values, 0, sizeof values);
        for (int i = 0; i < 5; ++i) pointers[i] = &values[i];
        const char* texts[] = {rows[r].surname, rows[r].forename, NULL, rows[r].place};
        for (int i = 0; i < 4; ++i) {
            if (i == 2) continue;
            values[i].type = pxfAlpha;
            values[i].value.str.val = (char*)texts[i];
            values[i].value.str.len = (int)strlen(texts[i]);
        }
        values[2].type = pxfShort;
        values[2].isnull = rows[r].age < 0;
        values[2].value.lval = rows[r].age;
        values[4].type = pxfDate;
        values[4].isnull = rows[r].year == 0;
        if (rows[r].year) values[4].value.lval = paradoxDay(rows[r].year, rows[r].month, rows[r].day);
        if (PX_insert_record(px, pointers) < 0) return 2;
    }
    PX_close(px);
    PX_delete(px);

    FILE* e = fopen("census.db.expected", "w");
    if (!e) return 3;
    fputs("Surname|Forename|Fullname|Ageformale|Whereborn|Dateseen\n", e);
    fputs("\xc3\x93 Briain|zo\xc3\xab|Zo\xc3\xab \xc3\x93 BRIAIN|34|Cork|03 Apr 2019\n", e);
    fputs("O'Brien|se\xc3\xa1n|Se\xc3\xa1n O'BRIEN|40|Li\xc3\xa8ge|30 Mar 2021\n", e);
    fputs("M\xc3\xbcller|j\xc3\xbcrgen|J\xc3\xbcrgen M\xc3\x9cLLER||K\xc3\xb6ln|\n", e);
    fclose(e);
    return 0;
}
