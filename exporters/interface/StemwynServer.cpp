// Stemwyn's own component entry points: it offers its do-nothing qvExporter class.
#include "platform/com/Server.h"
#include "qvExporter.h"

CORVANE_COM_SERVER(CORVANE_COM_CLASS(Stemwyn::qvExporter, Stemwyn::qvExporter::ProgID, Stemwyn::qvExporter::CLSID,
                                     "Corvane Abstract Exporter"))
