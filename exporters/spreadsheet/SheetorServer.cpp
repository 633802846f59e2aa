// Sheetor's component entry points: its one creatable class.
#include "Corvane_Exporter.h"
#include "platform/com/Server.h"

CORVANE_COM_SERVER(CORVANE_COM_CLASS(Sheetor::Corvane_Exporter, Sheetor::Corvane_Exporter::ProgID,
                                     Sheetor::Corvane_Exporter::CLSID, "Spreadsheet Workbook"))
