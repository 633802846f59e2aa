/*
 * Exports the marked symbols when EXPORTER_SUPPORT_BUILD is defined and imports them otherwise.
 */
#pragma once
#include <QtGlobal>

#if defined(EXPORTER_SUPPORT_BUILD)
#define EXPORTER_SUPPORT_EXPORT Q_DECL_EXPORT
#else
#define EXPORTER_SUPPORT_EXPORT Q_DECL_IMPORT
#endif
