<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>Orvik</name>
    <message>
        <source>Nothing here Orvik can rename.</source>
        <comment>Drop notice when nothing dropped or picked could be added</comment>
        <translation>Aquí no hay nada que Orvik pueda renombrar.</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <comment>Tooltip of the drop notice&apos;s close button</comment>
        <translation>Descartar</translation>
    </message>
    <message>
        <source>Orvik supports %lld+ file types</source>
        <comment>Footnote under the drop zone and line of the drop notice; %lld is a count</comment>
        <translation>Orvik admite %lld+ tipos de archivo</translation>
    </message>
    <message>
        <source>Drop your files here</source>
        <comment>Title of the empty drop zone</comment>
        <translation>Suelta tus archivos aquí</translation>
    </message>
    <message>
        <source>Orvik reads your files and suggests a new name based on their contents</source>
        <comment>Explanation under the drop zone&apos;s title</comment>
        <translation>Orvik lee tus archivos y sugiere un nombre nuevo según su contenido</translation>
    </message>
    <message>
        <source>Add Files…</source>
        <comment>Button opening the open panel for files</comment>
        <translation>Añadir archivos…</translation>
    </message>
    <message>
        <source>Select Folder…</source>
        <comment>Button opening the open panel for folders only</comment>
        <translation>Seleccionar carpeta…</translation>
    </message>
    <message>
        <source>View all</source>
        <comment>Link opening the list of supported formats</comment>
        <translation>Ver todos</translation>
    </message>
    <message>
        <source>System</source>
        <comment>Filename-language choice: follow the system language</comment>
        <translation>Sistema</translation>
    </message>
    <message>
        <source>Auto</source>
        <comment>Filename-language choice: the language of each document</comment>
        <translation>Automático</translation>
    </message>
    <message>
        <source>Filename language</source>
        <comment>Tooltip of the filename-language picker</comment>
        <translation>Idioma de los nombres de archivo</translation>
    </message>
    <message>
        <source>History</source>
        <comment>Tooltip of the button opening the rename history</comment>
        <translation>Historial</translation>
    </message>
    <message>
        <source>Settings</source>
        <comment>Tooltip of the button opening the settings</comment>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>is being watched</source>
        <comment>Watch strip, after the watched folder&apos;s name</comment>
        <translation>está en observación</translation>
    </message>
    <message>
        <source>Paused</source>
        <comment>Watch strip: watching is paused</comment>
        <translation>En pausa</translation>
    </message>
    <message>
        <source>Active</source>
        <comment>Watch strip: watching is on</comment>
        <translation>Activo</translation>
    </message>
    <message>
        <source>Resume</source>
        <comment>Button resuming the folder watch</comment>
        <translation>Reanudar</translation>
    </message>
    <message>
        <source>Pause</source>
        <comment>Button pausing the folder watch</comment>
        <translation>Pausar</translation>
    </message>
    <message>
        <source>The rename history could not be saved.</source>
        <comment>Notice while the history cannot be written to disk; the system&apos;s reason follows on the next line</comment>
        <translation>No se pudo guardar el historial de cambios de nombre.</translation>
    </message>
    <message>
        <source>Your settings could not be saved.</source>
        <comment>Notice while settings cannot be written to disk; the system&apos;s reason follows on the next line</comment>
        <translation>No se pudieron guardar tus ajustes.</translation>
    </message>
    <message>
        <source>Reverted to %@</source>
        <comment>Read out after a rename was undone; %@ is the file&apos;s name again</comment>
        <translation>Revertido a %@</translation>
    </message>
</context>
</TS>
