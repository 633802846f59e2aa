/*
 * Marks symbols as exported while OSTREL_BUILD is defined, imported otherwise.
 */
#pragma once
#include <QtGlobal>

#if defined(OSTREL_BUILD)
#define OSTREL_EXPORT Q_DECL_EXPORT
#else
#define OSTREL_EXPORT Q_DECL_IMPORT
#endif
