<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl_NL">
<context>
    <name>Orvik</name>
    <message>
        <source>This file is online-only. Download it in its cloud app first, then try again.</source>
        <comment>Shown on a file row when the file's content is not on this computer</comment>
        <translation>Dit bestand staat alleen online. Download het eerst in de cloud-app en probeer het dan opnieuw.</translation>
    </message>
</context>
</TS>
