/*
 * Tests MemTable, an in-memory table with a cursor. append, insert and edit open a pending row,
 * setValue fills it with type conversion, post commits it and cancel drops it. first, next, eof
 * and locate move the cursor. When setIndexField names a field, iteration follows that field's
 * order and editing the key re-sorts the row. Field names match case-insensitively under Turkish
 * letter rules. Unknown names, unconvertible values and edits outside an editing state throw
 * vc::Error.
 */
#include "reports/engine/MemTable.h"

#include <QBuffer>
#include <QTest>

using namespace vc::reports;

namespace {

// Two 30-character strings, an integer and a currency field. Each test fills only what it checks.
MemTable makeOlcu() {
    return MemTable(QStringLiteral("T_Olcu"),
                    {{QStringLiteral("BAZANO"), FieldType::String, 30},
                     {QStringLiteral("SIRANO"), FieldType::Integer},
                     {QStringLiteral("CAMGENISLIK"), FieldType::String, 30},
                     {QStringLiteral("TUTAR"), FieldType::Currency}});
}

// Appends and posts one row with only BAZANO and SIRANO set, leaving the other fields unset.
void add(MemTable &t, const QString &bazano, int sirano) {
    t.append();
    t.setValue(QStringLiteral("BAZANO"), bazano);
    t.setValue(QStringLiteral("SIRANO"), sirano);
    t.post();
}

QStringList column(MemTable &t, const QString &field) {
    // Walks from the first row to eof in the table's current order, so the cursor is left at eof.
    QStringList out;
    for (t.first(); !t.eof(); t.next())
        out << t.fieldValue(field).toString();
    return out;
}

} // namespace

class TstMemTable : public QObject {
    Q_OBJECT
private slots:
    void fieldNamesMatchByTurkishCaseAndNeverMerge() {
        MemTable t(QStringLiteral("Müşteri"), {{QStringLiteral("İL"), FieldType::String, 20},
                                               {QStringLiteral("ŞEHİR"), FieldType::String, 20}});
        t.append();
        // Lower-case il and şehir must find the fields İL and ŞEHİR.
        t.setValue(QStringLiteral("il"), QStringLiteral("İzmir"));
        t.setValue(QStringLiteral("şehir"), QStringLiteral("Konak"));
        t.post();
        QCOMPARE(t.fieldValue(QStringLiteral("İl")).toString(), QStringLiteral("İzmir"));
        QCOMPARE(t.fieldValue(QStringLiteral("IL")).toString(), QStringLiteral("İzmir"));
        QCOMPARE(t.fieldValue(QStringLiteral("ŞEHIR")).toString(), QStringLiteral("Konak"));
        QVERIFY(!t.hasField(QStringLiteral("ilce")));
        // Two fields one lookup could not tell apart are refused, not merged.
        try {
            MemTable twice(QStringLiteral("T"), {{QStringLiteral("S"), FieldType::Integer},
                                                 {QStringLiteral("s"), FieldType::Integer}});
            QFAIL("two fields differing only by case were accepted");
        } catch (const vc::Error &e) {
            // The error quotes both clashing field names.
            QVERIFY2(e.text().contains(QStringLiteral("\"S\" ve \"s\"")), qPrintable(e.text()));
        }
    }

    void manyFieldsWithFewValuesPerRow() {
        // Rows that each fill a field of their own: every value is where it was put, every
        // other field of the row is empty.
        QList<FieldDef> fields;
        for (int i = 0; i < 500; ++i)
            fields.append({QStringLiteral("K%1").arg(i), FieldType::Integer, 0});
        MemTable t(QStringLiteral("T"), fields);
        // With the index on K0, rows come out sorted by K0 whatever order they were posted in.
        t.setIndexField(QStringLiteral("K0"));
        for (int i = 499; i >= 0; --i) {
            t.append();
            t.setValue(QStringLiteral("K%1").arg(i), i);
            // For i = 0 this overwrites K0 = 0 with 1000. Every row's K0 is 1000 - i, from 501 for
            // i = 499 up to 1000.
            t.setValue(QStringLiteral("K0"), 1000 - i);
            t.post();
        }
        int row = 0;
        for (t.first(); !t.eof(); t.next(), ++row) {
            const int i = 499 - row; // sorted by K0 = 1000 - i
            QCOMPARE(t.fieldValue(QStringLiteral("K0")).toInt(), 1000 - i);
            // The row with i = 0 had its own field overwritten, so it is not checked.
            if (i > 0)
                QCOMPARE(t.fieldValue(QStringLiteral("K%1").arg(i)).toInt(), i);
            // A field never set must read as an invalid QVariant, not as 0. K500 does not exist,
            // so row 499 checks K1 instead.
            const int other = i == 499 ? 1 : i + 1;
            QVERIFY(!t.fieldValue(QStringLiteral("K%1").arg(other)).isValid());
        }
        QCOMPARE(row, 500);
        // The row with K250 = 250 has K0 = 1000 - 250 = 750.
        QVERIFY(t.locate({QStringLiteral("K250")}, {250}));
        QCOMPARE(t.fieldValue(QStringLiteral("K0")).toInt(), 750);
        t.edit();
        // Setting an invalid QVariant clears the field back to unset.
        t.setValue(QStringLiteral("K250"), QVariant());
        t.post();
        QVERIFY(!t.fieldValue(QStringLiteral("K250")).isValid());
    }

    void indexOrdersRowsAndKeepsPostOrderForEqualKeys() {
        MemTable t = makeOlcu();
        t.setIndexField(QStringLiteral("SIRANO"));
        add(t, QStringLiteral("c"), 3);
        add(t, QStringLiteral("a"), 1);
        add(t, QStringLiteral("b1"), 2);
        add(t, QStringLiteral("b2"), 2);
        add(t, QStringLiteral("j"), 10); // numeric order, not text order
        // The equal keys 2 keep their posting order: b1 before b2.
        QCOMPARE(column(t, QStringLiteral("BAZANO")), QStringList({"a", "b1", "b2", "c", "j"}));
        // Editing the key moves the row to its new place.
        QVERIFY(t.locate({QStringLiteral("BAZANO")}, {QStringLiteral("j")}));
        t.edit();
        t.setValue(QStringLiteral("SIRANO"), 0);
        t.post();
        QCOMPARE(column(t, QStringLiteral("BAZANO")), QStringList({"j", "a", "b1", "b2", "c"}));
    }

    void insertGoesBeforeCurrentRowWithoutIndex() {
        MemTable t = makeOlcu();
        add(t, QStringLiteral("1"), 1);
        add(t, QStringLiteral("2"), 2);
        t.first();
        t.next(); // on "2"
        t.insert();
        t.setValue(QStringLiteral("BAZANO"), QStringLiteral("x"));
        t.post();
        // recNo counts from 1, so the inserted row, now second, reads 2.
        QCOMPARE(t.recNo(), 2);
        QCOMPARE(column(t, QStringLiteral("BAZANO")), QStringList({"1", "x", "2"}));
        // Insert into an empty table.
        t.emptyTable();
        QCOMPARE(t.recordCount(), 0);
        // An empty table is at eof, and insert must still work there.
        QVERIFY(t.eof());
        t.insert();
        t.setValue(QStringLiteral("BAZANO"), QStringLiteral("y"));
        t.post();
        QCOMPARE(column(t, QStringLiteral("BAZANO")), QStringList({"y"}));
    }

    void cancelDropsChanges() {
        MemTable t = makeOlcu();
        add(t, QStringLiteral("1"), 1);
        t.edit();
        t.setValue(QStringLiteral("BAZANO"), QStringLiteral("changed"));
        t.cancel();
        // Cancel restores the value that was posted.
        QCOMPARE(t.value(QStringLiteral("BAZANO")).toString(), QStringLiteral("1"));
        t.append();
        // Cancelling an append discards the pending row.
        t.cancel();
        QCOMPARE(t.recordCount(), 1);
    }

    void locateOnSeveralFields() {
        MemTable t = makeOlcu();
        for (int i = 1; i <= 3; ++i) {
            t.append();
            t.setValue(QStringLiteral("BAZANO"), QStringLiteral("780"));
            // CAMGENISLIK gets 2450, 2460 and 2470 as strings, so the pair 780 and 2460 matches
            // only row 2.
            t.setValue(QStringLiteral("CAMGENISLIK"), QString::number(2440 + i * 10));
            t.setValue(QStringLiteral("SIRANO"), i);
            t.post();
        }
        QVERIFY(t.locate({QStringLiteral("BAZANO"), QStringLiteral("CAMGENISLIK")},
                         {QStringLiteral("780"), QStringLiteral("2460")}));
        QCOMPARE(t.value(QStringLiteral("SIRANO")).toInt(), 2);
        // Numbers match numbers whatever their type.
        QVERIFY(t.locate({QStringLiteral("SIRANO")}, {QVariant(3.0)}));
        QCOMPARE(t.recNo(), 3);
        QVERIFY(!t.locate({QStringLiteral("BAZANO"), QStringLiteral("CAMGENISLIK")},
                          {QStringLiteral("780"), QStringLiteral("9999")}));
        QCOMPARE(t.recNo(), 3); // no move
    }

    void conversionErrorsAreClearAndKeepTheRowInEditing() {
        MemTable t = makeOlcu();
        t.append();
        try {
            t.setValue(QStringLiteral("SIRANO"), QStringLiteral("12a"));
            QFAIL("no error");
        } catch (const vc::Error &e) {
            QVERIFY(e.text().contains(QStringLiteral("'12a'")));
            QVERIFY(e.text().contains(QStringLiteral("SIRANO")));
        }
        // The failed conversion leaves the row in Insert state, so it can still be corrected and
        // posted.
        QCOMPARE(t.state(), MemTable::State::Insert);
        QVERIFY_THROWS_EXCEPTION(vc::Error, t.setValue(QStringLiteral("NOPE"), 1));
        t.setValue(QStringLiteral("TUTAR"), 1.23456);
        t.post();
        // Currency values are rounded to four decimals: 1.23456 becomes 1.2346.
        QCOMPARE(t.value(QStringLiteral("TUTAR")).toDouble(), 1.2346);
        // After post the table is no longer editing, so setValue throws.
        QVERIFY_THROWS_EXCEPTION(vc::Error, t.setValue(QStringLiteral("SIRANO"), 1));
    }

    void blobFromStream() {
        MemTable t(QStringLiteral("T_Cam"), {{QStringLiteral("DELIK"), FieldType::Blob}});
        QImage img(10, 15, QImage::Format_RGB32);
        img.fill(Qt::red);
        QByteArray bmp;
        QBuffer out(&bmp);
        out.open(QIODevice::WriteOnly);
        img.save(&out, "BMP");
        // A second buffer over the same bytes reads the written BMP from its start.
        QBuffer in(&bmp);
        in.open(QIODevice::ReadOnly);
        t.append();
        t.loadBlobFromStream(QStringLiteral("DELIK"), in);
        t.post();
        // Decoding the stored bytes gives back the same size and colour, so the blob holds the
        // whole stream.
        const QImage back = QImage::fromData(t.fieldValue(QStringLiteral("DELIK")).toByteArray());
        QCOMPARE(back.size(), QSize(10, 15));
        QCOMPARE(back.pixelColor(3, 3), QColor(Qt::red));
    }
};

QTEST_GUILESS_MAIN(TstMemTable)
#include "tst_memtable.moc"
