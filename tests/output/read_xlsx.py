#!/usr/bin/python3
# Reads an .xlsx workbook the way a spreadsheet program sees it and prints it as JSON: the sheet names,
# every cell's text with its font (bold, colour, size) and the column widths.
import json
import re
import sys
import zipfile
import xml.etree.ElementTree as ET

NS = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}


def column_number(letters):
    number = 0
    for c in letters:
        number = number * 26 + ord(c) - ord("A") + 1
    return number


with zipfile.ZipFile(sys.argv[1]) as book:
    workbook = ET.fromstring(book.read("xl/workbook.xml"))
    sheets = [s.get("name") for s in workbook.find("m:sheets", NS)]
    strings = []
    if "xl/sharedStrings.xml" in book.namelist():
        for item in ET.fromstring(book.read("xl/sharedStrings.xml")).findall("m:si", NS):
            strings.append("".join(t.text or "" for t in item.iter("{%s}t" % NS["m"])))
    styles = ET.fromstring(book.read("xl/styles.xml"))
    fonts = []
    for font in styles.find("m:fonts", NS):
        colour = font.find("m:color", NS)
        size = font.find("m:sz", NS)
        fonts.append({"bold": font.find("m:b", NS) is not None,
                      "colour": colour.get("rgb") if colour is not None else None,
                      "size": float(size.get("val")) if size is not None else None})
    cell_fonts = [int(xf.get("fontId", "0")) for xf in styles.find("m:cellXfs", NS)]
    sheet = ET.fromstring(book.read("xl/worksheets/sheet1.xml"))
    cells = {}
    for c in sheet.iter("{%s}c" % NS["m"]):
        ref = c.get("r")
        value = c.find("m:v", NS)
        text = None
        if value is not None:
            text = strings[int(value.text)] if c.get("t") == "s" else value.text
        font = fonts[cell_fonts[int(c.get("s", "0"))]]
        cells[ref] = {"text": text, "font": font}
    widths = {}
    cols = sheet.find("m:cols", NS)
    if cols is not None:
        for col in cols:
            for n in range(int(col.get("min")), int(col.get("max")) + 1):
                widths[str(n)] = float(col.get("width"))
    print(json.dumps({"sheets": sheets, "cells": cells, "widths": widths}, ensure_ascii=False))
