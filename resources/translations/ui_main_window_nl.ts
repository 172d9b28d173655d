<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl_NL">
<context>
    <name>Orvik</name>
    <message>
        <source>Nothing here Orvik can rename.</source>
        <comment>Drop notice when nothing dropped or picked could be added</comment>
        <translation>Niets hier dat Orvik kan hernoemen.</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <comment>Tooltip of the drop notice&apos;s close button</comment>
        <translation>Sluiten</translation>
    </message>
    <message>
        <source>Orvik supports %lld+ file types</source>
        <comment>Footnote under the drop zone and line of the drop notice; %lld is a count</comment>
        <translation>Orvik ondersteunt %lld+ bestandstypen</translation>
    </message>
    <message>
        <source>Drop your files here</source>
        <comment>Title of the empty drop zone</comment>
        <translation>Zet je bestanden hier neer</translation>
    </message>
    <message>
        <source>Orvik reads your files and suggests a new name based on their contents</source>
        <comment>Explanation under the drop zone&apos;s title</comment>
        <translation>Orvik leest je bestanden en stelt een nieuwe naam voor op basis van de inhoud</translation>
    </message>
    <message>
        <source>Add Files…</source>
        <comment>Button opening the open panel for files</comment>
        <translation>Bestanden toevoegen…</translation>
    </message>
    <message>
        <source>Select Folder…</source>
        <comment>Button opening the open panel for folders only</comment>
        <translation>Map kiezen…</translation>
    </message>
    <message>
        <source>View all</source>
        <comment>Link opening the list of supported formats</comment>
        <translation>Alles bekijken</translation>
    </message>
    <message>
        <source>System</source>
        <comment>Filename-language choice: follow the system language</comment>
        <translation>Systeem</translation>
    </message>
    <message>
        <source>Auto</source>
        <comment>Filename-language choice: the language of each document</comment>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Filename language</source>
        <comment>Tooltip of the filename-language picker</comment>
        <translation>Taal van bestandsnamen</translation>
    </message>
    <message>
        <source>History</source>
        <comment>Tooltip of the button opening the rename history</comment>
        <translation>Geschiedenis</translation>
    </message>
    <message>
        <source>Settings</source>
        <comment>Tooltip of the button opening the settings</comment>
        <translation>Instellingen</translation>
    </message>
    <message>
        <source>is being watched</source>
        <comment>Watch strip, after the watched folder&apos;s name</comment>
        <translation>wordt in de gaten gehouden</translation>
    </message>
    <message>
        <source>Paused</source>
        <comment>Watch strip: watching is paused</comment>
        <translation>Gepauzeerd</translation>
    </message>
    <message>
        <source>Active</source>
        <comment>Watch strip: watching is on</comment>
        <translation>Actief</translation>
    </message>
    <message>
        <source>Resume</source>
        <comment>Button resuming the folder watch</comment>
        <translation>Hervatten</translation>
    </message>
    <message>
        <source>Pause</source>
        <comment>Button pausing the folder watch</comment>
        <translation>Pauzeren</translation>
    </message>
    <message>
        <source>The rename history could not be saved.</source>
        <comment>Notice while the history cannot be written to disk; the system&apos;s reason follows on the next line</comment>
        <translation>De hernoemgeschiedenis kon niet worden bewaard.</translation>
    </message>
    <message>
        <source>Your settings could not be saved.</source>
        <comment>Notice while settings cannot be written to disk; the system&apos;s reason follows on the next line</comment>
        <translation>Je instellingen konden niet worden bewaard.</translation>
    </message>
    <message>
        <source>Reverted to %@</source>
        <comment>Read out after a rename was undone; %@ is the file&apos;s name again</comment>
        <translation>Hersteld naar %@</translation>
    </message>
</context>
</TS>
