// Resource identifiers shared by the resource scripts and the code.
#pragma once

#define QUELLMARK_FONT_RESOURCE 101
// The icon's name in packaging/quellmark.rc.in.
#define QUELLMARK_ICON_NAME L"IDI_ICON1"
