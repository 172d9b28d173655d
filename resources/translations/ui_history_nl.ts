<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl_NL">
<context>
    <name>Orvik</name>
    <message>
        <source>Today</source>
        <comment>History: title of the section of today&apos;s renames</comment>
        <translation>Vandaag</translation>
    </message>
    <message>
        <source>Yesterday</source>
        <comment>History: title of the section of yesterday&apos;s renames</comment>
        <translation>Gisteren</translation>
    </message>
    <message>
        <source>Revert</source>
        <comment>History: button that undoes one rename</comment>
        <translation>Herstel</translation>
    </message>
    <message>
        <source>Reverted</source>
        <comment>History: badge of a rename that was undone</comment>
        <translation>Hersteld</translation>
    </message>
    <message>
        <source>was</source>
        <comment>History: before the file&apos;s name from before the rename</comment>
        <translation>was</translation>
    </message>
    <message>
        <source>History</source>
        <comment>Title of the history window</comment>
        <translation>Geschiedenis</translation>
    </message>
    <message>
        <source>Search history</source>
        <comment>History: the search field</comment>
        <translation>Zoek in geschiedenis</translation>
    </message>
    <message>
        <source>Done</source>
        <comment>Tooltip of the button that closes a sheet</comment>
        <translation>Gereed</translation>
    </message>
    <message>
        <source>No renames yet</source>
        <comment>History: shown when no rename is listed</comment>
        <translation>Nog geen hernoemingen</translation>
    </message>
    <message>
        <source>Renames saved:</source>
        <comment>History footer: before the number of recorded renames</comment>
        <translation>Bewaarde hernoemingen:</translation>
    </message>
    <message>
        <source>Deselect</source>
        <comment>History: clears the selection</comment>
        <translation>Deselecteer</translation>
    </message>
    <message>
        <source>Revert Selected</source>
        <comment>History: undoes every selected rename</comment>
        <translation>Herstel selectie</translation>
    </message>
    <message>
        <source>Clear History…</source>
        <comment>History: asks to remove every recorded rename</comment>
        <translation>Wis geschiedenis…</translation>
    </message>
    <message>
        <source>%lld selected</source>
        <comment>History footer: the number of selected renames</comment>
        <translation>%lld geselecteerd</translation>
    </message>
    <message>
        <source>Clear</source>
        <comment>History confirmation: removes every recorded rename</comment>
        <translation>Wis</translation>
    </message>
    <message>
        <source>Cancel</source>
        <comment>History confirmation: keeps the history</comment>
        <translation>Annuleren</translation>
    </message>
</context>
</TS>
