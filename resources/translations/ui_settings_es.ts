<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>Orvik</name>
    <message>
        <source>Version %@ (%@)</source>
        <comment>About pane: version, then build number</comment>
        <translation>Versión %@ (%@)</translation>
    </message>
    <message>
        <source>Renames files fast based on their contents.</source>
        <comment>About pane tagline</comment>
        <translation>Cambia el nombre de los archivos rápidamente según su contenido.</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <comment>Menu command and About button: look for a newer version</comment>
        <translation>Buscar actualizaciones…</translation>
    </message>
    <message>
        <source>Self-managed</source>
        <comment>About pane row: the mode using the user&apos;s own key</comment>
        <translation>Autogestionado</translation>
    </message>
    <message>
        <source>Use your own provider or local model.</source>
        <comment>About pane row subtitle</comment>
        <translation>Usa tu propio proveedor o un modelo local.</translation>
    </message>
    <message>
        <source>Manage Key…</source>
        <comment>Button: open the provider-key sheet</comment>
        <translation>Gestionar clave…</translation>
    </message>
    <message>
        <source>Switch to self-managed</source>
        <comment>Button: open the provider-key sheet to add a key</comment>
        <translation>Cambiar a autogestionado</translation>
    </message>
    <message>
        <source>Support</source>
        <comment>About pane section</comment>
        <translation>Soporte</translation>
    </message>
    <message>
        <source>Website</source>
        <comment>About pane row</comment>
        <translation>Sitio web</translation>
    </message>
    <message>
        <source>Open</source>
        <comment>Button: open the website</comment>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Contact support</source>
        <comment>About pane row</comment>
        <translation>Contactar con soporte</translation>
    </message>
    <message>
        <source>Questions, problems, or feedback.</source>
        <comment>About pane row subtitle</comment>
        <translation>Preguntas, problemas o comentarios.</translation>
    </message>
    <message>
        <source>Email</source>
        <comment>Button: write to the support address</comment>
        <translation>Correo</translation>
    </message>
    <message>
        <source>Supported formats</source>
        <comment>About pane row</comment>
        <translation>Formatos compatibles</translation>
    </message>
    <message>
        <source>The file types Orvik can read.</source>
        <comment>About pane row subtitle</comment>
        <translation>Los tipos de archivo que Orvik puede leer.</translation>
    </message>
    <message>
        <source>View List</source>
        <comment>Button: show the supported formats</comment>
        <translation>Ver lista</translation>
    </message>
    <message>
        <source>Remove Field</source>
        <comment>Help of the mark that removes a field chip</comment>
        <translation>Quitar campo</translation>
    </message>
    <message>
        <source>Add Field</source>
        <comment>Button: add a field to the naming template</comment>
        <translation>Añadir campo</translation>
    </message>
    <message>
        <source>Granted</source>
        <comment>Finder access is allowed</comment>
        <translation>Concedido</translation>
    </message>
    <message>
        <source>Full access</source>
        <comment>Folders settings section</comment>
        <translation>Acceso completo</translation>
    </message>
    <message>
        <source>Orvik never reads your whole disk — it only opens the files you give it and asks Finder to do the renaming. Change this anytime in System Settings ▸ Privacy &amp; Security ▸ Automation.</source>
        <comment>Footer of the Full access section</comment>
        <translation>Orvik nunca lee todo tu disco: solo abre los archivos que le das y pide a Finder que les cambie el nombre. Cámbialo cuando quieras en Ajustes del Sistema ▸ Privacidad y seguridad ▸ Automatización.</translation>
    </message>
    <message>
        <source>Grant access to entire Finder (so all files)</source>
        <comment>Settings row title</comment>
        <translation>Dar acceso a todo Finder (es decir, a todos los archivos)</translation>
    </message>
    <message>
        <source>Orvik renames by controlling Finder — one quick “Allow” lets it rename files anywhere, with no folder picking.</source>
        <comment>Settings row subtitle</comment>
        <translation>Orvik cambia los nombres controlando Finder: con un rápido «Permitir» puede renombrar archivos en cualquier lugar, sin elegir carpetas.</translation>
    </message>
    <message>
        <source>Or allow specific folders</source>
        <comment>Folders settings section</comment>
        <translation>O permite carpetas concretas</translation>
    </message>
    <message>
        <source>Prefer not to grant Finder control? Add the folders you rename in, and Orvik won&apos;t ask each time.</source>
        <comment>Footer of the specific-folders section</comment>
        <translation>¿Prefieres no dar control de Finder? Añade las carpetas en las que renombras y Orvik no preguntará cada vez.</translation>
    </message>
    <message>
        <source>Add Folder…</source>
        <comment>Button: grant access to more folders</comment>
        <translation>Añadir carpeta…</translation>
    </message>
    <message>
        <source>Grant access</source>
        <comment>Button: allow Orvik to control Finder</comment>
        <translation>Conceder acceso</translation>
    </message>
    <message>
        <source>No folders allowed yet.</source>
        <comment>Empty folder-grant list</comment>
        <translation>Aún no hay carpetas permitidas.</translation>
    </message>
    <message>
        <source>Remove</source>
        <comment>Button: take away a folder grant</comment>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>Choose a folder to let Orvik rename the files inside it.</source>
        <comment>Open-panel message for granting access to one specific folder</comment>
        <translation>Elige una carpeta para que Orvik pueda renombrar los archivos que contiene.</translation>
    </message>
    <message>
        <source>Allow</source>
        <comment>Open-panel confirm button granting folder access</comment>
        <translation>Permitir</translation>
    </message>
    <message>
        <source>System</source>
        <comment>Interface language option: follow the system</comment>
        <translation>Sistema</translation>
    </message>
    <message>
        <source>Interface language</source>
        <comment>Settings row label</comment>
        <translation>Idioma de la interfaz</translation>
    </message>
    <message>
        <source>Filename language is set in the main window.</source>
        <comment>Note under the interface-language picker</comment>
        <translation>El idioma de los nombres de archivo se elige en la ventana principal.</translation>
    </message>
    <message>
        <source>Your own key is in use.</source>
        <comment>Provider-key sheet title</comment>
        <translation>Se está usando tu propia clave.</translation>
    </message>
    <message>
        <source>Use your own provider</source>
        <comment>Provider-key sheet title</comment>
        <translation>Usa tu propio proveedor</translation>
    </message>
    <message>
        <source>Paste a new key to replace it, or remove it to switch back to the default.</source>
        <comment>Provider-key sheet subtitle</comment>
        <translation>Pega una clave nueva para sustituirla, o elimínala para volver a la opción predeterminada.</translation>
    </message>
    <message>
        <source>Paste your own API key from your chosen provider.</source>
        <comment>Provider-key sheet subtitle</comment>
        <translation>Pega tu propia clave de API del proveedor que elijas.</translation>
    </message>
    <message>
        <source>New API key</source>
        <comment>Placeholder of the API key field</comment>
        <translation>Nueva clave de API</translation>
    </message>
    <message>
        <source>API key</source>
        <comment>Placeholder of the API key field</comment>
        <translation>Clave de API</translation>
    </message>
    <message>
        <source>Remove Key</source>
        <comment>Button: delete the stored API key</comment>
        <translation>Eliminar clave</translation>
    </message>
    <message>
        <source>Cancel</source>
        <comment>Button: close the key sheet</comment>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Save</source>
        <comment>Button: store the typed API key</comment>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Language</source>
        <comment>Settings tab</comment>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Templates</source>
        <comment>Settings tab</comment>
        <translation>Plantillas</translation>
    </message>
    <message>
        <source>Folders</source>
        <comment>Settings tab</comment>
        <translation>Carpetas</translation>
    </message>
    <message>
        <source>Tags</source>
        <comment>Settings tab</comment>
        <translation>Etiquetas</translation>
    </message>
    <message>
        <source>Watch Folder</source>
        <comment>Settings tab</comment>
        <translation>Carpeta vigilada</translation>
    </message>
    <message>
        <source>About</source>
        <comment>Settings tab</comment>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>Documentation</source>
        <comment>Settings sidebar link to the web</comment>
        <translation>Documentación</translation>
    </message>
    <message>
        <source>Done</source>
        <comment>Help of the settings close button</comment>
        <translation>Listo</translation>
    </message>
    <message>
        <source>Add Finder tags to renamed files</source>
        <comment>Settings switch</comment>
        <translation>Añadir etiquetas de Finder a los archivos renombrados</translation>
    </message>
    <message>
        <source>When on, Orvik suggests a few keyword tags for each file and writes them as Finder tags when you rename. You&apos;ll see the tags before they&apos;re applied.</source>
        <comment>Footer of the Tags settings</comment>
        <translation>Si está activado, Orvik sugiere unas cuantas etiquetas por archivo y las escribe como etiquetas de Finder al renombrar. Verás las etiquetas antes de que se apliquen.</translation>
    </message>
    <message>
        <source>Edit</source>
        <comment>Header of the template editor</comment>
        <translation>Editar</translation>
    </message>
    <message>
        <source>Name</source>
        <comment>Template editor row: the template&apos;s name</comment>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Untitled</source>
        <comment>Placeholder of the template name field</comment>
        <translation>Sin título</translation>
    </message>
    <message>
        <source>Preview</source>
        <comment>Template editor row: an example file name</comment>
        <translation>Vista previa</translation>
    </message>
    <message>
        <source>Delete Template…</source>
        <comment>Button: delete the naming template being edited</comment>
        <translation>Eliminar plantilla…</translation>
    </message>
    <message>
        <source>Done</source>
        <comment>Button: close the template editor</comment>
        <translation>Listo</translation>
    </message>
    <message>
        <source>Delete Template…</source>
        <comment>Title of the confirmation before deleting a template</comment>
        <translation>Eliminar plantilla…</translation>
    </message>
    <message>
        <source>Delete</source>
        <comment>Confirmation button: delete the naming template</comment>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <comment>Confirmation button: keep the naming template</comment>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Edit</source>
        <comment>Help of a template&apos;s edit button</comment>
        <translation>Editar</translation>
    </message>
    <message>
        <source>How suggested names are built. Pick one per batch in the main window.</source>
        <comment>Footer of the template list</comment>
        <translation>Cómo se forman los nombres sugeridos. Elige una por lote en la ventana principal.</translation>
    </message>
    <message>
        <source>Default settings</source>
        <comment>Template list row: no template, the model decides</comment>
        <translation>Ajustes predeterminados</translation>
    </message>
    <message>
        <source>Default</source>
        <comment>Badge of the default template row</comment>
        <translation>Predeterminada</translation>
    </message>
    <message>
        <source>No fixed template — the AI picks the best name structure for each file.</source>
        <comment>Template list: what the default does</comment>
        <translation>Sin plantilla fija: la IA elige la mejor estructura de nombre para cada archivo.</translation>
    </message>
    <message>
        <source>New Template…</source>
        <comment>Button: add a naming template</comment>
        <translation>Nueva plantilla…</translation>
    </message>
    <message>
        <source>Suggest names for new files automatically</source>
        <comment>Settings switch: watch folder</comment>
        <translation>Sugerir nombres para archivos nuevos automáticamente</translation>
    </message>
    <message>
        <source>Folder</source>
        <comment>Settings row label: the watched folder</comment>
        <translation>Carpeta</translation>
    </message>
    <message>
        <source>Remove</source>
        <comment>Button: stop watching the chosen folder</comment>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>Choose Folder…</source>
        <comment>Button: pick the folder to watch</comment>
        <translation>Elegir carpeta…</translation>
    </message>
    <message>
        <source>Also include files already in this folder</source>
        <comment>Settings switch: watch folder</comment>
        <translation>Incluir también los archivos que ya están en esta carpeta</translation>
    </message>
    <message>
        <source>New files appear in the main window as suggestions — nothing is renamed until you review.</source>
        <comment>Footer of the Watch Folder settings</comment>
        <translation>Los archivos nuevos aparecen como sugerencias en la ventana principal: no se renombra nada hasta que lo revises.</translation>
    </message>
    <message>
        <source>The key could not be saved in the keyring.</source>
        <comment>Provider-key sheet: the keyring refused the key or could not be reached</comment>
        <translation>La clave no se pudo guardar en el anillo de claves.</translation>
    </message>
    <message>
        <source>The key could not be removed from the keyring.</source>
        <comment>Provider-key sheet: the keyring refused the removal or could not be reached; the key is still stored</comment>
        <translation>La clave no se pudo eliminar del anillo de claves.</translation>
    </message>
    <message>
        <source>Settings</source>
        <comment>Tooltip of the button opening the settings</comment>
        <translation>Ajustes</translation>
    </message>
</context>
</TS>
