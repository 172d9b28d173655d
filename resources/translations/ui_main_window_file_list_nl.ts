<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl_NL">
<context>
    <name>Orvik</name>
    <message>
        <source>Suggest Names</source>
        <comment>Button under the file list: name every pending file</comment>
        <translation>Namen voorstellen</translation>
    </message>
    <message>
        <source>Rename All</source>
        <comment>Button under the file list: rename every named file</comment>
        <translation>Alles hernoemen</translation>
    </message>
    <message>
        <source>%@ KB</source>
        <comment>File size in kilobytes of 1000 bytes; %@ is the number</comment>
        <translation>%@ KB</translation>
    </message>
    <message>
        <source>%@ MB</source>
        <comment>File size in megabytes; %@ is the number</comment>
        <translation>%@ MB</translation>
    </message>
    <message>
        <source>%@ GB</source>
        <comment>File size in gigabytes; %@ is the number</comment>
        <translation>%@ GB</translation>
    </message>
    <message>
        <source>%@ TB</source>
        <comment>File size in terabytes; %@ is the number</comment>
        <translation>%@ TB</translation>
    </message>
    <message>
        <source>%@ PB</source>
        <comment>File size in petabytes; %@ is the number</comment>
        <translation>%@ PB</translation>
    </message>
    <message>
        <source>%@ EB</source>
        <comment>File size in exabytes; %@ is the number</comment>
        <translation>%@ EB</translation>
    </message>
    <message>
        <source>Zero KB</source>
        <comment>File size of nothing, as the file-size formatter writes it</comment>
        <translation>Nul KB</translation>
    </message>
    <message>
        <source>%@ byte</source>
        <comment>File size of one byte</comment>
        <translation>%@ byte</translation>
    </message>
    <message>
        <source>%@ bytes</source>
        <comment>File size under a kilobyte; %@ is the number</comment>
        <translation>%@ bytes</translation>
    </message>
    <message>
        <source>Suggested name: %@</source>
        <comment>Read out for a file row: its suggested name; %@ is the name</comment>
        <translation>Voorgestelde naam: %@</translation>
    </message>
    <message>
        <source>Previous name: %@</source>
        <comment>Read out for a renamed file row: its name before; %@ is the name</comment>
        <translation>Vorige naam: %@</translation>
    </message>
    <message>
        <source>Rename</source>
        <comment>Tooltip of a file row&apos;s rename button</comment>
        <translation>Hernoemen</translation>
    </message>
    <message>
        <source>Edit Name</source>
        <comment>Action read out for a file row: open its suggested-name field</comment>
        <translation>Naam bewerken</translation>
    </message>
    <message>
        <source>Type a name…</source>
        <comment>Placeholder of a file row&apos;s empty suggested name</comment>
        <translation>Typ een naam…</translation>
    </message>
    <message>
        <source>Suggested name</source>
        <comment>Label of the field of a file row&apos;s name</comment>
        <translation>Voorgestelde naam</translation>
    </message>
    <message>
        <source>Add Files…</source>
        <comment>Button above the file list: pick more files to add</comment>
        <translation>Bestanden toevoegen…</translation>
    </message>
    <message>
        <source>Clear</source>
        <comment>Button above the file list: empty the list</comment>
        <translation>Leegmaken</translation>
    </message>
    <message>
        <source>Pending</source>
        <comment>File status: waiting for a name</comment>
        <translation>In wachtrij</translation>
    </message>
    <message>
        <source>Analyzing…</source>
        <comment>File status: the file is being read and named</comment>
        <translation>Analyseren…</translation>
    </message>
    <message>
        <source>Suggested</source>
        <comment>File status: a name was suggested</comment>
        <translation>Voorgesteld</translation>
    </message>
    <message>
        <source>Renamed</source>
        <comment>File status: renamed on disk</comment>
        <translation>Hernoemd</translation>
    </message>
    <message>
        <source>Already renamed</source>
        <comment>File status: the history holds a rename to this name</comment>
        <translation>Al hernoemd</translation>
    </message>
    <message>
        <source>No text found</source>
        <comment>File status: nothing readable in the file</comment>
        <translation>Geen tekst gevonden</translation>
    </message>
    <message>
        <source>Not supported yet</source>
        <comment>File status: this kind of file cannot be read yet</comment>
        <translation>Nog niet ondersteund</translation>
    </message>
    <message>
        <source>Failed</source>
        <comment>File status: reading, naming or renaming failed</comment>
        <translation>Mislukt</translation>
    </message>
    <message>
        <source>Files</source>
        <comment>Read out for the main window&apos;s list of files</comment>
        <translation>Bestanden</translation>
    </message>
    <message>
        <source>%@ of %@ renamed</source>
        <comment>Read out after Rename All: how many of the files it renamed, then how many it tried</comment>
        <translation>%@ van %@ hernoemd</translation>
    </message>
</context>
</TS>
