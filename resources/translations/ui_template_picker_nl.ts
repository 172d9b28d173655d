<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl_NL">
<context>
    <name>Orvik</name>
    <message>
        <source>Choose template</source>
        <comment>Tooltip of the template picker in the bottom bar</comment>
        <translation>Kies sjabloon</translation>
    </message>
    <message>
        <source>Default</source>
        <comment>Template picker: the button&apos;s value while no template is chosen</comment>
        <translation>Standaard</translation>
    </message>
    <message>
        <source>Template:</source>
        <comment>Template picker: caption before the chosen template</comment>
        <translation>Sjabloon:</translation>
    </message>
    <message>
        <source>Choose template</source>
        <comment>Heading of the template picker&apos;s popover</comment>
        <translation>Kies sjabloon</translation>
    </message>
    <message>
        <source>Preview</source>
        <comment>Template picker: heading above the example file name</comment>
        <translation>Voorbeeld</translation>
    </message>
    <message>
        <source>Default settings</source>
        <comment>Template picker: the choice of no template</comment>
        <translation>Standaardinstellingen</translation>
    </message>
    <message>
        <source>The AI picks the name structure</source>
        <comment>Template picker: what choosing no template means</comment>
        <translation>De AI kiest de opbouw van de naam</translation>
    </message>
    <message>
        <source>Edit</source>
        <comment>Template picker: opens the template settings</comment>
        <translation>Bewerk</translation>
    </message>
</context>
</TS>
