<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>Orvik</name>
    <message>
        <source>No API key set.</source>
        <comment>Error shown on a file when no model API key is stored</comment>
        <translation>No hay ninguna clave de API configurada.</translation>
    </message>
    <message>
        <source>Unexpected response from the model.</source>
        <comment>Error shown on a file when the model&apos;s answer could not be used</comment>
        <translation>Respuesta inesperada del modelo.</translation>
    </message>
    <message>
        <source>The file has no readable content.</source>
        <comment>Error when the model found nothing readable in the file</comment>
        <translation>El archivo no tiene contenido legible.</translation>
    </message>
    <message>
        <source>Date</source>
        <comment>Naming template field label</comment>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Vendor</source>
        <comment>Naming template field label</comment>
        <translation>Proveedor</translation>
    </message>
    <message>
        <source>Amount</source>
        <comment>Naming template field label</comment>
        <translation>Importe</translation>
    </message>
    <message>
        <source>Title</source>
        <comment>Naming template field label</comment>
        <translation>Título</translation>
    </message>
    <message>
        <source>Type</source>
        <comment>Naming template field label: the kind of document</comment>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Parties</source>
        <comment>Naming template field label: the parties of a contract</comment>
        <translation>Partes</translation>
    </message>
    <message>
        <source>Invoice</source>
        <comment>Name of the built-in naming template</comment>
        <translation>Factura</translation>
    </message>
    <message>
        <source>Receipt</source>
        <comment>Name of the built-in naming template</comment>
        <translation>Recibo</translation>
    </message>
    <message>
        <source>Document</source>
        <comment>Name of the built-in naming template</comment>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Contract</source>
        <comment>Name of the built-in naming template</comment>
        <translation>Contrato</translation>
    </message>
    <message>
        <source>Untitled</source>
        <comment>Name of a naming template the user has not named</comment>
        <translation>Sin título</translation>
    </message>
    <message>
        <source>Not a valid file name.</source>
        <comment>Error when a (possibly user-edited) filename is empty or illegal</comment>
        <translation>No es un nombre de archivo válido.</translation>
    </message>
    <message>
        <source>Too many files with this name.</source>
        <comment>Error when no free conflict-numbered filename is available</comment>
        <translation>Hay demasiados archivos con este nombre.</translation>
    </message>
    <message>
        <source>Finder could not rename the file.</source>
        <comment>Fallback error when the Finder rename script fails without a message</comment>
        <translation>Finder no pudo renombrar el archivo.</translation>
    </message>
    <message>
        <source>Allow Orvik to control Finder to rename here (Settings ▸ Folders).</source>
        <comment>Error when the Finder-control (Automation) permission is missing</comment>
        <translation>Permite que Orvik controle Finder para renombrar aquí (Ajustes ▸ Carpetas).</translation>
    </message>
    <message>
        <source>To rename files here, allow access to this folder.</source>
        <comment>Open-panel message asking for folder access before renaming</comment>
        <translation>Para renombrar archivos aquí, permite el acceso a esta carpeta.</translation>
    </message>
    <message>
        <source>Allow</source>
        <comment>Open-panel confirm button granting folder access</comment>
        <translation>Permitir</translation>
    </message>
    <message>
        <source>The file could not be found at its renamed location.</source>
        <comment>Revert failure: the renamed file is gone or moved</comment>
        <translation>No se encontró el archivo en su ubicación tras el cambio de nombre.</translation>
    </message>
    <message>
        <source>No permission to rename in this folder.</source>
        <comment>Error when the user declined folder access for renaming</comment>
        <translation>No tienes permiso para renombrar en esta carpeta.</translation>
    </message>
    <message>
        <source>This file is online-only. Download it in its cloud app first, then try again.</source>
        <comment>Error for cloud placeholder files whose content is not on this Mac</comment>
        <translation>Este archivo solo está en línea. Descárgalo primero en su app de la nube y vuelve a intentarlo.</translation>
    </message>
    <message>
        <source>This file changed while it was being read. Try again.</source>
        <comment>Error when a file was rewritten or cut short while Orvik read it</comment>
        <translation>Este archivo cambió mientras se leía. Inténtalo de nuevo.</translation>
    </message>
    <message>
        <source>The name cannot be told apart from another that is not valid UTF-8, so the file is neither read nor renamed.</source>
        <comment>Failure of a listed file whose name reads the same as a name beside it that is not valid UTF-8</comment>
        <translation>El nombre no se distingue de otro que no es UTF-8 válido, así que el archivo no se lee ni se renombra.</translation>
    </message>
    <message>
        <source>The name of this file or of its folder is not valid UTF-8, so the file is neither read nor renamed.</source>
        <comment>Failure of a listed file whose name, or a folder&apos;s name in its path, is not valid UTF-8</comment>
        <translation>El nombre de este archivo o de su carpeta no es UTF-8 válido, así que el archivo no se lee ni se renombra.</translation>
    </message>
    <message>
        <source>The file changed after it was read.</source>
        <comment>Error when the file at a listed path was replaced, or its folder moved, after it was read, so nothing is renamed</comment>
        <translation>El archivo cambió después de leerse.</translation>
    </message>
    <message>
        <source>The request timed out.</source>
        <comment>Network failure shown on a file</comment>
        <translation>Se ha agotado el tiempo de espera de la solicitud.</translation>
    </message>
    <message>
        <source>A server with the specified hostname could not be found.</source>
        <comment>Network failure shown on a file</comment>
        <translation>No se ha encontrado ningún servidor con el nombre de host especificado.</translation>
    </message>
    <message>
        <source>Could not connect to the server.</source>
        <comment>Network failure shown on a file</comment>
        <translation>No se ha podido conectar con el servidor.</translation>
    </message>
    <message>
        <source>The network connection was lost.</source>
        <comment>Network failure shown on a file</comment>
        <translation>Se ha perdido la conexión de red.</translation>
    </message>
    <message>
        <source>A secure connection to the server could not be made.</source>
        <comment>Network failure shown on a file</comment>
        <translation>No se ha podido establecer una conexión segura con el servidor.</translation>
    </message>
    <message>
        <source>The server&apos;s certificate is not valid.</source>
        <comment>Network failure shown on a file</comment>
        <translation>El certificado del servidor no es válido.</translation>
    </message>
    <message>
        <source>The server&apos;s answer was too large.</source>
        <comment>Network failure shown on a file</comment>
        <translation>La respuesta del servidor era demasiado grande.</translation>
    </message>
    <message>
        <source>The server&apos;s answer could not be read.</source>
        <comment>Network failure shown on a file</comment>
        <translation>No se ha podido leer la respuesta del servidor.</translation>
    </message>
    <message>
        <source>The server&apos;s address is not supported.</source>
        <comment>Network failure shown on a file</comment>
        <translation>La dirección del servidor no es compatible.</translation>
    </message>
    <message>
        <source>The request could not be completed.</source>
        <comment>Network failure shown on a file</comment>
        <translation>No se ha podido completar la solicitud.</translation>
    </message>
    <message>
        <source>This PDF is damaged or incomplete, and too large to repair while reading it.</source>
        <comment>Error for a large PDF whose table of contents is missing, such as a download cut short</comment>
        <translation>Este PDF está dañado o incompleto, y es demasiado grande para repararlo mientras se lee.</translation>
    </message>
</context>
</TS>
