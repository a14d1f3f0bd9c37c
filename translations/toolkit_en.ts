<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>ko::dialog_about</name>
    <message>
        <source>Webseite:</source>
        <translation>Website:</translation>
    </message>
</context>
</TS>
