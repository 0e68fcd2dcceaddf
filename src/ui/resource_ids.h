#pragma once
// Resource identifiers shared by res/kelvane.rc and the windows.
#define IDI_LIST_VIRTUALBOX 201
#define IDI_LIST_QEMU 202
#define IDI_HEADER_DRIVE 203
#define IDI_HEADER_VMNAME 204
#define IDI_DRIVE_PRESENT 205
#define IDI_DRIVE_ABSENT 206
#define IDI_BUTTON_START 211
#define IDI_BUTTON_ADD 212
#define IDI_BUTTON_EDIT 213
#define IDI_BUTTON_DELETE 214
#define IDI_BUTTON_OPTIONS 215
#define IDI_BUTTON_EXIT 216
