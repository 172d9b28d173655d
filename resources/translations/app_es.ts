<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>Orvik</name>
    <message>
        <source>You’re up to date</source>
        <comment>Update check: title when no newer version is out</comment>
        <translation>Tienes la versión más reciente</translation>
    </message>
    <message>
        <source>Orvik %1 is the newest version.</source>
        <comment>Update check: %1 is the running version</comment>
        <translation>Orvik %1 es la versión más reciente.</translation>
    </message>
    <message>
        <source>OK</source>
        <comment>Update check: closes the card</comment>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>A new version of Orvik is available</source>
        <comment>Update check: title when a newer version is out</comment>
        <translation>Hay una nueva versión de Orvik disponible</translation>
    </message>
    <message>
        <source>Orvik %1 is out; you have %2.</source>
        <comment>Update check: %1 is the new version, %2 the running one</comment>
        <translation>Ya ha salido Orvik %1; tienes la %2.</translation>
    </message>
    <message>
        <source>Show Release Page</source>
        <comment>Update check: button that opens the new version&apos;s web page</comment>
        <translation>Ver página de la versión</translation>
    </message>
    <message>
        <source>Not Now</source>
        <comment>Update check: closes the card without opening the page</comment>
        <translation>Ahora no</translation>
    </message>
    <message>
        <source>Orvik could not check for updates</source>
        <comment>Update check: title of a failure</comment>
        <translation>Orvik no ha podido buscar actualizaciones</translation>
    </message>
    <message>
        <source>The update server could not be reached: %1</source>
        <comment>Update check failure; %1 is the network library&apos;s own message</comment>
        <translation>No se ha podido contactar con el servidor de actualizaciones: %1</translation>
    </message>
    <message>
        <source>The update server answered with status %1.</source>
        <comment>Update check failure; %1 is the HTTP status code</comment>
        <translation>El servidor de actualizaciones respondió con el estado %1.</translation>
    </message>
    <message>
        <source>The update server’s answer could not be read.</source>
        <comment>Update check failure: the version information is damaged or unsafe</comment>
        <translation>No se ha podido leer la respuesta del servidor de actualizaciones.</translation>
    </message>
    <message>
        <source>Close</source>
        <comment>Window button that closes the window</comment>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Minimize</source>
        <comment>Window button that minimizes the window to the dock/panel</comment>
        <translation>Minimizar</translation>
    </message>
    <message>
        <source>Zoom</source>
        <comment>Window button that fills the screen with the window or restores it</comment>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <comment>Menu command and About button: look for a newer version</comment>
        <translation>Buscar actualizaciones…</translation>
    </message>
    <message>
        <source>Settings…</source>
        <comment>Menu command that opens the settings</comment>
        <translation>Ajustes…</translation>
    </message>
    <message>
        <source>Undo</source>
        <comment>Menu command: undo typing, or revert the last rename</comment>
        <translation>Deshacer</translation>
    </message>
    <message>
        <source>Edit</source>
        <comment>Menu title</comment>
        <translation>Edición</translation>
    </message>
    <message>
        <source>Close Window</source>
        <comment>Menu command that closes the window, which quits</comment>
        <translation>Cerrar ventana</translation>
    </message>
    <message>
        <source>Quit Orvik</source>
        <comment>Menu command that ends the application</comment>
        <translation>Salir de Orvik</translation>
    </message>
</context>
</TS>
