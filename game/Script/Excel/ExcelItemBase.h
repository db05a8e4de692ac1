// ExcelItemBase: the base of every table row type. Any thread.
#pragma once

struct ExcelItemBase {};
