// The filter of the file dialogs, "entry|pattern|entry|pattern...": one
// entry per format, each with its patterns ("*.BDT", or "*.DXF;*.dxf"), in
// the order of the 1-based filter index.
#pragma once

#include <QString>
#include <QStringList>

namespace rafui {

// The filter as Qt name filters, one per entry: the entry's text followed by
// its patterns in parentheses (left out when the text already ends with
// them). Upper-case patterns also match lower-case names ("*.RAF" also
// "*.raf"), since Linux file names are case sensitive and the card's files
// are not.
QStringList QtNameFilters(const QString& filter);

// The extension a save in entry index (1-based) gives a name typed without
// one: that of the entry's first pattern, as it is written ("*.BDT" gives
// "BDT", "*.pts" "pts"); empty for an index past the entries or a pattern
// without a plain extension ("*.*").
QString FilterSuffix(const QString& filter, int index);

}  // namespace rafui
