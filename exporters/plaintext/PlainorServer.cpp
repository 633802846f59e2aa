// Plainor's component entry points: its one creatable class.
#include "Corvane_Exporter.h"
#include "platform/com/Server.h"

CORVANE_COM_SERVER(CORVANE_COM_CLASS(Plainor::Corvane_Exporter, Plainor::Corvane_Exporter::ProgID,
                                     Plainor::Corvane_Exporter::CLSID, "ASCII Text File"))
