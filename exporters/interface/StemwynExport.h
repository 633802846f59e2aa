/*
 * Exports marked classes while Stemwyn is built and imports them elsewhere.
 */
#pragma once
#include <QtGlobal>

#if defined(STEMWYN_BUILD)
#define STEMWYN_EXPORT Q_DECL_EXPORT
#else
#define STEMWYN_EXPORT Q_DECL_IMPORT
#endif
