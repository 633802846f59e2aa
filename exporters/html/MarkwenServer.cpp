// Markwen's component entry points: its one creatable class.
#include "Corvane_Exporter.h"
#include "platform/com/Server.h"

CORVANE_COM_SERVER(CORVANE_COM_CLASS(Markwen::Corvane_Exporter, Markwen::Corvane_Exporter::ProgID,
                                     Markwen::Corvane_Exporter::CLSID, "Basic HTML"))
