<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>Orvik</name>
    <message>
        <source>This file is online-only. Download it in its cloud app first, then try again.</source>
        <comment>Shown on a file row when the file's content is not on this computer</comment>
        <translation>Este archivo solo está en línea. Descárgalo primero en su app de la nube y vuelve a intentarlo.</translation>
    </message>
</context>
</TS>
